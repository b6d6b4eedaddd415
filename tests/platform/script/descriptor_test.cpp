/*
 * Checks how script values and object references read, compare and print, without running a
 * script. Values come from Descriptor's factory functions and are read back as text, integer, list
 * items, raw bytes or a record field; a reading that doesn't apply comes back empty. References
 * are chains of Specifiers whose first argument is the container, null for none, and are checked
 * by equality and by description.
 */
#include "platform/script/descriptor.h"
#include "platform/script/specifier.h"

#include <gtest/gtest.h>
#include <limits>

namespace kelo::script {
namespace {

// How the bridge reads result items: as text and as a 32-bit integer.
TEST(DescriptorTest, TextAndIntegerReadings) {
    // Integer readings trim text, so " 42 " gives 42 while its text keeps the spaces. Reals round
    // with halves away from zero: 0.75 gives 1 and -2.5 gives -3. A number beyond 32 bits, such as
    // 2147483648, gives no integer instead of a wrapped one.
    const struct {
        Descriptor value;
        const char* text;
        std::optional<qint32> integer;
    } cases[] = {
        {Descriptor::text(QStringLiteral("playing")), "playing", std::nullopt},
        {Descriptor::text(QStringLiteral(" 42 ")), " 42 ", 42},
        {Descriptor::text(QString()), "", std::nullopt},
        {Descriptor::integer(1235), "1235", 1235},
        {Descriptor::integer(-7), "-7", -7},
        {Descriptor::integer(qint64(std::numeric_limits<qint32>::max()) + 1), "2147483648",
         std::nullopt},
        {Descriptor::real(0.75), "0.75", 1},
        {Descriptor::real(3.0), "3.0", 3},
        {Descriptor::real(-2.5), "-2.5", -3},
        {Descriptor::real(1e20), "1.0E+20", std::nullopt},
        {Descriptor::real(std::numeric_limits<double>::quiet_NaN()), "NaN", std::nullopt},
        {Descriptor::boolean(true), "true", std::nullopt},
        {Descriptor::boolean(false), "false", std::nullopt},
        {Descriptor::constant(QStringLiteral("stopped")), "stopped", std::nullopt},
        {Descriptor(), "", std::nullopt},
        {Descriptor::list({Descriptor::integer(1)}), "", std::nullopt},
        {Descriptor::data("abc"), "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.stringValue().toStdString(), c.text);
        EXPECT_EQ(c.value.int32Value(), c.integer) << c.text;
    }
}

TEST(DescriptorTest, ListItemsCountFromOne) {
    const Descriptor list = Descriptor::list(
        {Descriptor::text(QStringLiteral("a")), Descriptor::integer(2), Descriptor::list({})});
    EXPECT_EQ(list.count(), 3);
    // Positions outside 1 to count yield nothing. Unlike an index in script source, -1 doesn't
    // count from the end here.
    EXPECT_FALSE(list.at(0));
    EXPECT_EQ(list.at(1)->stringValue(), QStringLiteral("a"));
    EXPECT_EQ(list.at(2)->int32Value(), 2);
    EXPECT_EQ(list.at(3)->count(), 0);
    EXPECT_FALSE(list.at(4));
    EXPECT_FALSE(list.at(-1));
    // Anything but a list has no items.
    EXPECT_EQ(Descriptor::text(QStringLiteral("abc")).count(), 0);
    EXPECT_FALSE(Descriptor::text(QStringLiteral("abc")).at(1));
}

TEST(DescriptorTest, RawBytesOnlyFromData) {
    // The length is explicit because the bytes include a NUL; read as a C string, the array would
    // stop after four bytes.
    const QByteArray bytes("\x89PNG\0\x01", 6);
    EXPECT_EQ(Descriptor::data(bytes).data(), bytes);
    EXPECT_TRUE(Descriptor::text(QStringLiteral("\x89PNG")).data().isEmpty());
    EXPECT_TRUE(Descriptor().data().isEmpty());
}

TEST(DescriptorTest, Equality) {
    // Integers and reals compare by number, but text doesn't equal a number. Text is
    // case-sensitive at this level, while constants and record field names ignore case.
    EXPECT_EQ(Descriptor::integer(2), Descriptor::real(2.0));
    EXPECT_NE(Descriptor::text(QStringLiteral("2")), Descriptor::integer(2));
    EXPECT_NE(Descriptor::text(QStringLiteral("A")), Descriptor::text(QStringLiteral("a")));
    EXPECT_EQ(Descriptor::constant(QStringLiteral("Off")),
              Descriptor::constant(QStringLiteral("off")));
    EXPECT_EQ(Descriptor::record({{QStringLiteral("name"), Descriptor::integer(1)}})
                  .field(QStringLiteral("Name")),
              Descriptor::integer(1));
    // The two specifiers are separate objects, so their references can only be equal by content,
    // not by pointer.
    const auto a = Specifier::element(nullptr, Specifier::Form::Index, QStringLiteral("track"), 3);
    const auto b = Specifier::element(nullptr, Specifier::Form::Index, QStringLiteral("track"), 3);
    EXPECT_EQ(Descriptor::reference(a), Descriptor::reference(b));
    EXPECT_EQ(a->describe().toStdString(), "track 3");
}

// A reference's readable form, as error messages name it; the ellipsis of a filter stays one
// character, not its UTF-8 bytes read as Latin-1.
TEST(DescriptorTest, ReferencesDescribeThemselves) {
    const auto playlist = Specifier::element(
        nullptr, Specifier::Form::Name, QStringLiteral("user playlist"), 0, QStringLiteral("Mix"));
    // The filter is set on a copy of the element. An empty test is enough, since the description
    // shows the filter only as an ellipsis.
    Specifier filtered =
        *Specifier::element(playlist, Specifier::Form::Index, QStringLiteral("track"), 1);
    filtered.filter = script::Test{};
    const struct {
        SpecifierPtr reference;
        QString described;
    } cases[] = {
        {Specifier::property(nullptr, QStringLiteral("player state")),
         QStringLiteral("player state")},
        {Specifier::element(playlist, Specifier::Form::Index, QStringLiteral("track"), -2),
         QStringLiteral("track -2 of user playlist \"Mix\"")},
        {Specifier::element(nullptr, Specifier::Form::Id, QStringLiteral("track"), 0,
                            QStringLiteral("7")),
         QStringLiteral("track id \"7\"")},
        {Specifier::element(playlist, Specifier::Form::Every, QStringLiteral("track")),
         QStringLiteral("every track of user playlist \"Mix\"")},
        {std::make_shared<Specifier>(filtered),
         QStringLiteral("track 1 whose \u2026 of user playlist \"Mix\"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reference->describe().toStdString(), c.described.toStdString());
}

} // namespace
} // namespace kelo::script
