/*
 * Checks the settable properties of the painted items through Qt's meta-object system, by name.
 * For each row of a table a fresh item is made, the property and its notify signal are looked up,
 * and the value is written twice: the first write must change and announce it, the second must do
 * neither.
 */
#include "app/views/painting/art_square.h"
#include "app/views/painting/backdrop_item.h"
#include "app/views/painting/device_surface_items.h"
#include "app/views/painting/ribbons_item.h"
#include "app/views/painting/shadow_image.h"
#include "app/views/painting/symbol_item.h"

#include <QColor>
#include <QMetaProperty>
#include <QPointF>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kelo {
namespace {

// One property to check: its name, a factory for the item that has it, and a value that must
// differ from the item's initial one.
struct Look {
    const char* property;
    std::function<std::unique_ptr<QQuickItem>()> make;
    QVariant value;
};

// Returns the item as a QQuickItem, so that factories for different classes fit the same field of
// Look.
template <typename Item> std::unique_ptr<QQuickItem> make() {
    return std::make_unique<Item>();
}

// Every look a page sets on a painted item takes a new value, is announced once, and a value it
// holds already is announced no more.
TEST(LookProperties, ANewValueIsTakenAndAnnouncedOnceAndTheSameValueNotAgain) {
    const Look looks[] = {
        {"fill", make<DeviceBody>, QVariant::fromValue(QList<QColor>{Qt::red, Qt::blue})},
        {"rim", make<DeviceBody>, QVariant::fromValue(QList<QColor>{Qt::green})},
        {"glassOffset", make<ScreenBezel>, QPointF(6, 7)},
        {"glassSize", make<ScreenBezel>, QSizeF(100, 200)},
        {"strokeColor", make<Circle>, QColor(Qt::red)},
        {"fillColor", make<Circle>, QColor(Qt::blue)},
        {"lineWidth", make<Circle>, 2.5},
        {"strength", make<Glare>, 0.5},
        {"end", make<Glare>, QPointF(0.2, 0.9)},
        {"time", make<RibbonCanvas>, 812.25},
        {"running", make<RibbonCanvas>, true},
        {"name", make<Symbol>, QStringLiteral("play.fill")},
        {"color", make<Symbol>, QColor(Qt::green)},
        {"radius", make<ArtShadow>, 20.0},
        {"color", make<ArtShadow>, QColor(10, 20, 30, 40)},
        {"accent", make<Backdrop>, QColor(Qt::magenta)},
        {"maxPixel", make<ArtSquare>, 120},
        {"seed", make<ArtSquare>, QStringLiteral("Alpha")},
        {"trackId", make<ArtSquare>, QStringLiteral("0123456789ABCDEF")},
    };
    for (const Look& look : looks) {
        const std::unique_ptr<QQuickItem> item = look.make();
        SCOPED_TRACE(std::string(item->metaObject()->className()) + "." + look.property);
        // An unknown name gives index -1 and with it an invalid property, which the next assertion
        // catches. A failed assertion ends the whole test, so the rows after it are not checked.
        const QMetaProperty property =
            item->metaObject()->property(item->metaObject()->indexOfProperty(look.property));
        ASSERT_TRUE(property.isValid());
        ASSERT_TRUE(property.hasNotifySignal());
        QSignalSpy announced(item.get(), property.notifySignal());
        // Were the value there from the start, the first write would be no change and the single
        // announcement expected below could not come.
        ASSERT_NE(property.read(item.get()), look.value) << "the value is new";
        ASSERT_TRUE(property.write(item.get(), look.value));
        EXPECT_EQ(property.read(item.get()), look.value);
        EXPECT_EQ(announced.count(), 1);
        ASSERT_TRUE(property.write(item.get(), look.value));
        // The spy is not cleared between the writes, so the count is still the first write's.
        EXPECT_EQ(announced.count(), 1) << "the same value again";
    }
}

} // namespace
} // namespace kelo
