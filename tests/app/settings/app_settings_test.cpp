/*
 * Checks user settings kept in a JSON file, and the named shells, accents and colours they choose
 * from. A store is opened on a path and a settings object is built on it, which reads the stored
 * values and falls back to a default for what it cannot use. A setter announces the change,
 * updates and publishes the value, then writes the file, even when the value is the same as
 * before. Restarts and other processes are played by opening another store on the same path, so
 * what counts there is what reached the disk.
 */
#include "app/settings/app_settings.h"
#include "platform/defaults/defaults_store.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace kelo {
namespace {

// Parses the file directly rather than through DefaultsStore, so a check sees the disk and not
// values held in memory. A missing or unparsable file gives an empty object, and a lookup in it
// yields an undefined value that matches no expected one.
QJsonObject storedObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The assertion needs a void function and leaves only this helper when it fails; the calling test
// goes on. The file is closed, and so flushed, on return, which lets a store opened next read all
// the bytes.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class AppSettingsTest : public ::testing::Test {
protected:
    // Must stay declared before path_, whose initialiser uses it. The folder is deleted with the
    // fixture, so no test sees another's file.
    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("defaults.json"));
};

// The member defaults are the settings' own defaults, so {} means that nothing stored was
// accepted. Cases fill the fields by position: to expect a scale of 1.25, the four fields before
// it have to be spelled out.
struct Expected {
    Shell shell = Shell::platinum;
    Accent accent = Accent::orange;
    bool clickSound = true;
    bool haptics = true;
    double scale = 1.0;
};

TEST_F(AppSettingsTest, ReadRules) {
    // Each value is judged alone, by exact key, spelling and JSON type: "Black" is refused, and 0
    // or "no" is not a boolean. A scale must be a number above zero with no upper bound, so 0 and
    // -2 read as 1.0 while 0.01 and 1e308 are kept.
    const struct {
        const char* stored;
        Expected expected;
    } cases[] = {
        {"{}", {}},
        {R"({"shell": "black"})", {Shell::black}},
        {R"({"shell": "Black"})", {}},
        {R"({"shell": "platinum"})", {}},
        {R"({"shell": true})", {}},
        {R"({"accent": "blue"})", {Shell::platinum, Accent::blue}},
        {R"({"accent": "red"})", {Shell::platinum, Accent::red}},
        {R"({"accent": "purple"})", {}},
        {R"({"accent": "Magenta"})", {}},
        {R"({"accent": 3})", {}},
        {R"({"clickSound": false})", {Shell::platinum, Accent::orange, false}},
        {R"({"clickSound": "no"})", {}},
        {R"({"clickSound": 0})", {}},
        {R"({"haptics": false})", {Shell::platinum, Accent::orange, true, false}},
        {R"({"haptics": "false"})", {}},
        {R"({"scale": 0})", {}},
        {R"({"scale": -2})", {}},
        {R"({"scale": 1.25})", {Shell::platinum, Accent::orange, true, true, 1.25}},
        {R"({"scale": 3.0})", {Shell::platinum, Accent::orange, true, true, 3.0}},
        {R"({"scale": 0.01})", {Shell::platinum, Accent::orange, true, true, 0.01}},
        {R"({"scale": "2"})", {}},
        {R"({"scale": 2})", {Shell::platinum, Accent::orange, true, true, 2.0}},
        {R"({"scale": null})", {}},
        {R"({"scale": true})", {}},
        {R"({"scale": 1e308})", {Shell::platinum, Accent::orange, true, true, 1e308}},
        // JSON holds no infinity or NaN: such a file is corrupt and reads as all defaults.
        {R"({"shell": "black", "scale": 1e999})", {}},
        {R"({"shell": "black", "scale": NaN})", {}},
        {R"({"Shell": "black", "SCALE": 2})", {}},
        {R"({"shell": "black", "accent": "green", "clickSound": false, "haptics": false,
             "scale": 0.8})",
         {Shell::black, Accent::green, false, false, 0.8}},
    };
    for (const auto& c : cases) {
        writeFile(path_, c.stored);
        // The file has just been replaced, so each case opens a new store instead of reusing one
        // that read the previous bytes.
        DefaultsStore store(path_);
        const AppSettings settings(store);
        EXPECT_EQ(settings.shell(), c.expected.shell) << c.stored;
        EXPECT_EQ(settings.accent(), c.expected.accent) << c.stored;
        EXPECT_EQ(settings.clickSound(), c.expected.clickSound) << c.stored;
        EXPECT_EQ(settings.haptics(), c.expected.haptics) << c.stored;
        EXPECT_EQ(settings.scale(), c.expected.scale) << c.stored;
    }
}

TEST_F(AppSettingsTest, CreationNeverWrites) {
    // Neither a refused value nor an unparsable file may be tidied up by reading it; the bytes
    // must come back unchanged. The last part covers a missing file, which must not be created.
    const QByteArray cases[] = {"{\"shell\": \"Black\"}", "garbage"};
    for (const QByteArray& bytes : cases) {
        writeFile(path_, bytes);
        DefaultsStore store(path_);
        const AppSettings settings(store);
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
    }
    QFile::remove(path_);
    DefaultsStore store(path_);
    const AppSettings settings(store);
    EXPECT_FALSE(QFile::exists(path_));
}

// One setter call with the single key it should write and the JSON value expected under that key.
struct Assignment {
    const char* key;
    std::function<void(AppSettings&)> assign;
    QJsonValue stored;
};

TEST_F(AppSettingsTest, AssignmentsWriteTheirStoredForms) {
    const Assignment cases[] = {
        {"shell", [](AppSettings& s) { s.setShell(Shell::black); }, QStringLiteral("black")},
        {"shell", [](AppSettings& s) { s.setShell(Shell::platinum); }, QStringLiteral("platinum")},
        {"accent", [](AppSettings& s) { s.setAccent(Accent::blue); }, QStringLiteral("blue")},
        {"accent", [](AppSettings& s) { s.setAccent(Accent::magenta); }, QStringLiteral("magenta")},
        {"clickSound", [](AppSettings& s) { s.setClickSound(false); }, false},
        {"haptics", [](AppSettings& s) { s.setHaptics(false); }, false},
        {"haptics", [](AppSettings& s) { s.setHaptics(true); }, true},
        {"scale", [](AppSettings& s) { s.setScale(0.8); }, 0.8},
        {"scale", [](AppSettings& s) { s.setScale(1.0); }, 1.0},
    };
    for (const auto& c : cases) {
        // Starting without a file makes the key check strict: setting the shell must store "shell"
        // alone and not write the other settings' defaults along with it.
        QFile::remove(path_);
        DefaultsStore store(path_);
        AppSettings settings(store);
        c.assign(settings);
        const QJsonObject stored = storedObject(path_);
        EXPECT_EQ(stored.keys(), QStringList{QString::fromLatin1(c.key)}) << c.key;
        EXPECT_EQ(stored.value(QLatin1String(c.key)), c.stored) << c.key;
        // The JSON type is part of the stored form: a switch has to be a boolean and a scale a
        // number, since ReadRules shows that "no" and "2" are refused on reading.
        EXPECT_EQ(stored.value(QLatin1String(c.key)).type(), c.stored.type()) << c.key;
    }
}

TEST_F(AppSettingsTest, EveryAssignmentWritesEvenWhenUnchanged) {
    DefaultsStore store(path_);
    AppSettings settings(store);
    // All five values equal the defaults, and each must still end up in the file.
    settings.setShell(Shell::platinum);
    settings.setAccent(Accent::orange);
    settings.setClickSound(true);
    settings.setHaptics(true);
    settings.setScale(1.0);
    EXPECT_EQ(storedObject(path_),
              (QJsonObject{{QStringLiteral("shell"), QStringLiteral("platinum")},
                           {QStringLiteral("accent"), QStringLiteral("orange")},
                           {QStringLiteral("clickSound"), true},
                           {QStringLiteral("haptics"), true},
                           {QStringLiteral("scale"), 1.0}}));
    // Deleted behind its back, the file comes back with the next assignment of the same value.
    QFile::remove(path_);
    // The value in memory is already 1.0, so a setter that skipped equal values would leave the
    // file missing.
    settings.setScale(1.0);
    EXPECT_EQ(storedObject(path_).value(QStringLiteral("scale")), QJsonValue(1.0));
}

TEST_F(AppSettingsTest, SignalsAnnounceThenPublishThenWrite) {
    DefaultsStore store(path_);
    AppSettings settings(store);
    std::vector<std::string> events;
    // Runs before the value is replaced, so a listener here still reads the old shell;
    // shellChanged is the signal that sees the new one.
    QObject::connect(&settings, &AppSettings::changed, [&] {
        events.push_back("changed shell=" + rawValue(settings.shell()).toStdString());
    });
    QObject::connect(&settings, &AppSettings::shellChanged, [&] {
        // Looking at the disk from inside the handler shows which comes first. The key is still
        // absent on the first setShell, so publishing happens before writing.
        const bool written = storedObject(path_).contains(QStringLiteral("shell"));
        events.push_back("shellChanged shell=" + rawValue(settings.shell()).toStdString() +
                         (written ? " written" : " unwritten"));
    });
    // The counter is shared between the connected lambda and the caller, so it lives on after this
    // helper returns. The generic parameter lets one helper take signals of different types.
    const auto count = [&](auto signal) {
        auto n = std::make_shared<int>(0);
        QObject::connect(&settings, signal, [n] { ++*n; });
        return n;
    };
    const auto accents = count(&AppSettings::accentChanged);
    const auto clicks = count(&AppSettings::clickSoundChanged);
    const auto haptics = count(&AppSettings::hapticsChanged);
    const auto scales = count(&AppSettings::scaleChanged);
    const auto shells = count(&AppSettings::shellChanged);

    settings.setShell(Shell::black);
    EXPECT_EQ(events, (std::vector<std::string>{"changed shell=platinum",
                                                "shellChanged shell=black unwritten"}));
    EXPECT_EQ(storedObject(path_).value(QStringLiteral("shell")), QJsonValue("black"));

    // Repeats and values equal to the default signal as well: the shell and the scale are each set
    // twice and count 2.
    settings.setShell(Shell::black);
    settings.setAccent(Accent::red);
    settings.setClickSound(false);
    settings.setHaptics(true);
    settings.setScale(2.0);
    settings.setScale(2.0);
    EXPECT_EQ(*shells, 2);
    EXPECT_EQ(*accents, 1);
    EXPECT_EQ(*clicks, 1);
    EXPECT_EQ(*haptics, 1);
    EXPECT_EQ(*scales, 2);
    // Each setShell adds two events, `changed` and `shellChanged`, and there were two of them; the
    // other five assignments add one `changed` each, which makes 9.
    EXPECT_EQ(events.size(), 2u + 2u + 5u);
}

TEST_F(AppSettingsTest, ValuesSurviveARestart) {
    {
        // The inner scope destroys the settings and their store before the file is opened again,
        // so the values below can only come from disk.
        DefaultsStore store(path_);
        AppSettings settings(store);
        settings.setShell(Shell::black);
        settings.setAccent(Accent::green);
        settings.setClickSound(false);
        settings.setHaptics(false);
        settings.setScale(1.5);
    }
    DefaultsStore store(path_);
    const AppSettings next(store);
    EXPECT_EQ(next.shell(), Shell::black);
    EXPECT_EQ(next.accent(), Accent::green);
    EXPECT_FALSE(next.clickSound());
    EXPECT_FALSE(next.haptics());
    EXPECT_EQ(next.scale(), 1.5);
}

TEST_F(AppSettingsTest, AnotherProcesssChoicesOutlastThisOnesWrites) {
    // The window reads the settings at start; a snapshot run sets the shell meanwhile; the
    // window's next choice keeps it.
    DefaultsStore windowStore(path_);
    AppSettings window(windowStore);
    {
        DefaultsStore snapshotStore(path_);
        AppSettings snapshot(snapshotStore);
        snapshot.setShell(Shell::black);
        snapshot.setAccent(Accent::green);
    }
    // This store was opened before the other one wrote. Its write has to keep the keys now in the
    // file; writing back only what it read at the start would lose the black shell and the green
    // accent.
    window.setScale(1.5);
    DefaultsStore store(path_);
    const AppSettings next(store);
    EXPECT_EQ(next.shell(), Shell::black);
    EXPECT_EQ(next.accent(), Accent::green);
    EXPECT_EQ(next.scale(), 1.5);
}

TEST_F(AppSettingsTest, NonFiniteScaleKeepsTheFileReadable) {
    for (const double scale : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        {
            DefaultsStore store(path_);
            AppSettings settings(store);
            settings.setShell(Shell::black);
            // JSON cannot express infinity or NaN. Whatever is stored for them must leave a file
            // that parses, so that the shell survives and the scale reads as 1.0.
            settings.setScale(scale);
        }
        DefaultsStore store(path_);
        EXPECT_TRUE(store.lastError().isEmpty()) << scale;
        const AppSettings next(store);
        EXPECT_EQ(next.shell(), Shell::black) << scale;
        EXPECT_EQ(next.scale(), 1.0) << scale;
        // Removed so that the NaN round does not start from the file the infinity round left.
        QFile::remove(path_);
    }
}

TEST_F(AppSettingsTest, CorruptFileGivesDefaultsUntilTheFirstWrite) {
    // The text breaks off after "accent", so the whole file fails to parse and even the complete
    // "black" before it is not used.
    writeFile(path_, "{\"shell\": \"black\", \"accent\":");
    DefaultsStore store(path_);
    AppSettings settings(store);
    EXPECT_EQ(settings.shell(), Shell::platinum);
    EXPECT_EQ(settings.accent(), Accent::orange);
    // The first write replaces the broken text with a readable file; the shell in it stays at its
    // default, as the lost "black" is not recovered.
    settings.setAccent(Accent::blue);
    DefaultsStore reread(path_);
    const AppSettings next(reread);
    EXPECT_EQ(next.accent(), Accent::blue);
    EXPECT_EQ(next.shell(), Shell::platinum);
}

TEST_F(AppSettingsTest, UnwritableStoreKeepsValuesForTheRun) {
    // A plain file stands where the store's folder would have to be, so the path cannot be created
    // whatever rights the test runs with.
    writeFile(dir_.filePath(QStringLiteral("blocked")), "a file, not a folder");
    DefaultsStore store(dir_.filePath(QStringLiteral("blocked/defaults.json")));
    AppSettings settings(store);
    int published = 0;
    QObject::connect(&settings, &AppSettings::shellChanged, [&] { ++published; });
    settings.setShell(Shell::black);
    settings.setScale(0.5);
    // The failed write neither holds back the signal nor repeats it, and the new values stay in
    // use.
    EXPECT_EQ(published, 1);
    EXPECT_EQ(settings.shell(), Shell::black);
    EXPECT_EQ(settings.scale(), 0.5);
    EXPECT_TRUE(QFileInfo(dir_.filePath(QStringLiteral("blocked"))).isFile());
}

TEST_F(AppSettingsTest, SharedInstanceUsesTheUsersConfigFolder) {
    // Has to be set before the first shared() call in the process, because later calls return the
    // same object.
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    AppSettings& shared = AppSettings::shared();
    EXPECT_EQ(&shared, &AppSettings::shared());
    shared.setAccent(Accent::magenta);
    EXPECT_EQ(storedObject(dir_.filePath(QStringLiteral("kelo/defaults.json")))
                  .value(QStringLiteral("accent")),
              QJsonValue("magenta"));
}

TEST(Appearance, RawValues) {
    // The order is part of what is checked, and the loops below rely on it to pair each value with
    // its name by index.
    EXPECT_EQ(allShells(), (QList<Shell>{Shell::platinum, Shell::black}));
    EXPECT_EQ(allAccents(), (QList<Accent>{Accent::orange, Accent::magenta, Accent::blue,
                                           Accent::green, Accent::red}));
    const char* shells[] = {"platinum", "black"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rawValue(allShells()[i]), QLatin1String(shells[i]));
        EXPECT_EQ(shellFromRawValue(QString::fromLatin1(shells[i])), allShells()[i]);
    }
    const char* accents[] = {"orange", "magenta", "blue", "green", "red"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rawValue(allAccents()[i]), QLatin1String(accents[i]));
        EXPECT_EQ(accentFromRawValue(QString::fromLatin1(accents[i])), allAccents()[i]);
    }
    // Names are matched whole, with no trimming and no change of case: " red" and "Orange" are
    // both refused.
    for (const char* other : {"", "Black", "PLATINUM", "purple", "Orange", " red", "red "}) {
        EXPECT_FALSE(shellFromRawValue(QString::fromLatin1(other)).has_value()) << other;
        EXPECT_FALSE(accentFromRawValue(QString::fromLatin1(other)).has_value()) << other;
    }
}

TEST(Appearance, Colours) {
    // Reading the channels gives lists that compare simply and print clearly on failure. Alpha is
    // included, so a colour that is not opaque fails.
    const auto rgb = [](const QColor& c) {
        return std::vector<int>{c.red(), c.green(), c.blue(), c.alpha()};
    };
    const struct {
        Accent accent;
        std::vector<int> color;
    } accents[] = {
        {Accent::orange, {255, 122, 0, 255}}, {Accent::magenta, {227, 0, 140, 255}},
        {Accent::blue, {27, 161, 226, 255}},  {Accent::green, {96, 169, 23, 255}},
        {Accent::red, {229, 20, 0, 255}},
    };
    for (const auto& c : accents)
        EXPECT_EQ(rgb(accentColor(c.accent)), c.color);

    // Three colours each for chin and rim; comparing whole lists checks their number and order as
    // well as their values.
    const struct {
        Shell shell;
        std::vector<std::vector<int>> chin, rim;
    } shells[] = {
        {Shell::platinum,
         {{233, 234, 236, 255}, {201, 203, 207, 255}, {169, 172, 178, 255}},
         {{247, 247, 248, 255}, {154, 157, 163, 255}, {218, 220, 223, 255}}},
        {Shell::black,
         {{58, 59, 63, 255}, {35, 36, 39, 255}, {20, 20, 22, 255}},
         {{106, 107, 112, 255}, {26, 27, 29, 255}, {75, 76, 80, 255}}},
    };
    for (const auto& c : shells) {
        std::vector<std::vector<int>> chin, rim;
        for (const QColor& color : chinColors(c.shell))
            chin.push_back(rgb(color));
        for (const QColor& color : rimColors(c.shell))
            rim.push_back(rgb(color));
        EXPECT_EQ(chin, c.chin);
        EXPECT_EQ(rim, c.rim);
    }
    EXPECT_EQ(rgb(keloGray()), (std::vector<int>{140, 140, 140, 255}));
    // The channel check above cannot show this, as red() and its siblings convert from other
    // colour models. QColor's own equality does depend on the model.
    EXPECT_EQ(keloGray().spec(), QColor::Rgb);
}

} // namespace
} // namespace kelo
