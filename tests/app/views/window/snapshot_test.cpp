#include "snapshot_pixels.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The device drawn by the real `kelo --snapshot`, read at points whose colours the device's
// parts fix. Text edges and the moving ribbons and clock are only counted, never compared.
namespace kelo::testing {
namespace {

const QColor orange(255, 122, 0), magenta(227, 0, 140), blue(27, 161, 226), green(96, 169, 23),
    red(229, 20, 0);
const QList<QColor> accents{orange, magenta, blue, green, red};
const QMap<QString, QColor> accentByName{
    {"orange", orange}, {"magenta", magenta}, {"blue", blue}, {"green", green}, {"red", red}};
const QColor gray(140, 140, 140), white(255, 255, 255), black(0, 0, 0);

struct Shell {
    QList<QColor> chin, rim;
    QColor symbol;
};
const Shell platinum{{{233, 234, 236}, {201, 203, 207}, {169, 172, 178}},
                     {{247, 247, 248}, {154, 157, 163}, {218, 220, 223}},
                     {74, 76, 82}};
const Shell blackShell{{{58, 59, 63}, {35, 36, 39}, {20, 20, 22}},
                       {{106, 107, 112}, {26, 27, 29}, {75, 76, 80}},
                       {201, 203, 207}};

const QRectF screenArea(14, 16, 272, 480);

struct Shot {
    QString name;
    QStringList arguments;
};

QList<Shot> shots() {
    QList<Shot> list{
        {"home", {}},
        {"home-demo", {"--demo-track"}},
        {"more", {"--nav", "more"}},
        {"about", {"--nav", "more,about"}},
        {"clock", {"--nav", "clock"}},
        {"videos", {"--nav", "videos"}},
        {"radio", {"--nav", "radio"}},
        {"locked", {"--locked", "--accent", "magenta"}},
        {"locked-demo", {"--locked", "--demo-track", "--accent", "magenta"}},
        {"black-home", {"--shell", "black"}},
        {"black-settings", {"--shell", "black", "--nav", "more,settings", "--accent", "green"}},
        {"black-locked-demo", {"--shell", "black", "--locked", "--demo-track"}},
    };
    for (const QString& accent : accentByName.keys())
        list.append({"settings-" + accent, {"--nav", "more,settings", "--accent", accent}});
    return list;
}

struct Result {
    int status = -1;
    QString out, err;
    QImage image;
};

// Every snapshot is drawn once for the suite, a few at a time, each with settings of its own.
class Snapshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<QTemporaryDir>();
        const QString root = dir->path();
        QDir(root).mkpath("library");
        const QString kelo = qEnvironmentVariable("KELO_BIN");
        ASSERT_FALSE(kelo.isEmpty()) << "KELO_BIN names the kelo program";
        const QList<Shot> all = shots();
        constexpr int atOnce = 4;
        for (qsizetype first = 0; first < all.size(); first += atOnce) {
            std::vector<std::unique_ptr<QProcess>> running;
            for (qsizetype i = first; i < std::min(first + atOnce, all.size()); ++i) {
                const Shot& shot = all[i];
                const QString home = root + "/" + shot.name;
                QDir(home).mkpath(".");
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert("XDG_CONFIG_HOME", home + "/config");
                environment.insert("XDG_CACHE_HOME", home + "/cache");
                environment.insert("XDG_DATA_HOME", home + "/data");
                environment.insert("KELO_LIBRARY", root + "/library");
                auto process = std::make_unique<QProcess>();
                process->setProcessEnvironment(environment);
                process->setWorkingDirectory(home);
                process->start(kelo, QStringList{"--snapshot", "shot.png"} + shot.arguments);
                running.push_back(std::move(process));
            }
            for (qsizetype i = first; i < first + static_cast<qsizetype>(running.size()); ++i) {
                QProcess& process = *running[static_cast<size_t>(i - first)];
                Result result;
                if (process.waitForFinished(120'000) &&
                    process.exitStatus() == QProcess::NormalExit)
                    result.status = process.exitCode();
                result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
                result.err = QString::fromLocal8Bit(process.readAllStandardError());
                result.image = QImage(root + "/" + all[i].name + "/shot.png");
                results[all[i].name] = result;
            }
        }
    }
    static void TearDownTestSuite() {
        results.clear();
        dir.reset();
    }

    static const QImage& image(const QString& name) { return results[name].image; }

    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline QMap<QString, Result> results;
};

TEST_F(Snapshot, EveryScreenIsWrittenAt600By1180) {
    for (const Shot& shot : shots()) {
        SCOPED_TRACE(shot.name.toStdString());
        const Result& result = results[shot.name];
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, "wrote shot.png\n");
        EXPECT_EQ(result.image.size(), QSize(600, 1180));
    }
}

void expectBody(const QImage& shot, const Shell& shell) {
    // The body's gradient, top to bottom, where neither glass nor edge covers it.
    for (const QPointF point : {QPointF(150, 3), QPointF(4, 295), QPointF(150, 585)})
        EXPECT_LE(distance(pixelAt(shot, point), gradientAt(shell.chin, (point.y() + 0.25) / 590)),
                  3)
            << "body at " << point.x() << ',' << point.y();
    // The edge's diagonal gradient.
    for (const QPointF point : {QPointF(150, 0.5), QPointF(0.5, 295), QPointF(299.5, 400)}) {
        const double t = along({0, 0}, {300, 590}, point + QPointF(0.25, 0.25));
        EXPECT_LE(distance(pixelAt(shot, point), gradientAt(shell.rim, t)), 3)
            << "edge at " << point.x() << ',' << point.y();
    }
    // The glass: its diagonal gradient with the glare over it, on both sides of the screen.
    for (const QPointF point : {QPointF(10, 300), QPointF(40, 505), QPointF(289, 60)}) {
        const QPointF centre = point + QPointF(0.25, 0.25);
        const QColor glass =
            gradientAt({{26, 27, 30}, {5, 5, 6}}, along({6, 6}, {294, 526}, centre));
        const double glare = 0.1 * std::max(0.0, 1 - along({6, 6}, {6 + 172.8, 6 + 260}, centre));
        EXPECT_LE(distance(pixelAt(shot, point), whitened(glass, glare)), 3)
            << "glass at " << point.x() << ',' << point.y();
    }
    // The chin symbols: some pixel of each is drawn in the shell's symbol colour.
    for (const QRectF symbol : {QRectF(42.5, 551.5, 15, 15), QRectF(242.5, 551.5, 15, 15)})
        EXPECT_GT(countNear(shot, symbol, shell.symbol, 6), 3) << "symbol at " << symbol.x();
}

TEST_F(Snapshot, BodyEdgeGlassAndChinSymbolsCarryTheShellsColours) {
    for (const char* name : {"home", "more", "settings-orange", "about", "locked"}) {
        SCOPED_TRACE(name);
        expectBody(image(name), platinum);
    }
    for (const char* name : {"black-home", "black-settings", "black-locked-demo"}) {
        SCOPED_TRACE(name);
        expectBody(image(name), blackShell);
    }
}

TEST_F(Snapshot, EverythingAroundTheScreenIsTheSameOnEveryPage) {
    const QImage& home = image("home");
    for (const char* name : {"more", "settings-blue", "about", "clock", "videos", "locked"}) {
        SCOPED_TRACE(name);
        const QImage& other = image(name);
        int different = 0;
        for (int y = 0; y < 1180; ++y)
            for (int x = 0; x < 600; ++x)
                if (!screenArea.contains(QPointF(x / 2.0, y / 2.0)) &&
                    home.pixel(x, y) != other.pixel(x, y))
                    ++different;
        EXPECT_EQ(different, 0);
    }
}

TEST_F(Snapshot, SettingsValuesShowTheChosenAccentAndNoOther) {
    const QRectF rows(14, 120, 272, 376);
    for (const auto& [name, accent] : accentByName.asKeyValueRange()) {
        SCOPED_TRACE(name.toStdString());
        const QImage& shot = image("settings-" + name);
        EXPECT_GT(countNear(shot, rows, accent, 8), 40);
        for (const QColor& other : accents)
            if (other != accent) {
                EXPECT_EQ(countNear(shot, rows, other, 8), 0);
            }
    }
    EXPECT_GT(countNear(image("black-settings"), rows, green, 8), 40);
}

TEST_F(Snapshot, HomeShowsTheMiniPlayerInTheAccentOnlyWithATrack) {
    const QRectF bottom(14, 400, 272, 96);
    EXPECT_EQ(countNear(image("home"), screenArea, orange, 8), 0);
    EXPECT_GT(countNear(image("home-demo"), bottom, orange, 8), 15);
    // Without a track the bottom of the screen is black.
    EXPECT_EQ(pixelAt(image("home"), {270, 480}), black);
    // The big white words start at the top of the menu.
    EXPECT_GT(countNear(image("home"), QRectF(30, 30, 200, 60), white, 4), 100);
}

int ribbonPixels(const QImage& shot) {
    int found = 0;
    for (int y = 2 * 120; y < 2 * 360; ++y)
        for (int x = 2 * 14; x < 2 * 286; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.hsvSaturationF() > 0.5 && c.valueF() > 0.3) ++found;
        }
    return found;
}

TEST_F(Snapshot, LockScreenShowsRibbonsAndWhatPlaysInTheAccent) {
    const QRectF text(14, 380, 272, 110);
    EXPECT_GT(ribbonPixels(image("locked")), 5000);
    EXPECT_GT(ribbonPixels(image("locked-demo")), 5000);
    EXPECT_EQ(ribbonPixels(image("home")), 0);
    EXPECT_EQ(countNear(image("locked"), text, magenta, 8), 0);
    EXPECT_GT(countNear(image("locked-demo"), text, magenta, 8), 15);
    EXPECT_GT(countNear(image("black-locked-demo"), text, orange, 8), 15);
    // Above the ribbons the lock screen is black under the screen's glare, with no page words.
    EXPECT_LE(pixelAt(image("locked"), {150, 40}).red(), 20);
    EXPECT_EQ(countNear(image("locked"), QRectF(30, 30, 200, 40), white, 60), 0);
}

TEST_F(Snapshot, FramedPagesHaveTheBackButtonAndTheirOwnColours) {
    struct Page {
        const char* name;
        QColor colour; // a colour the page's content shows
    };
    const Page pages[] = {{"more", white},      {"about", orange}, {"about", gray},
                          {"clock", orange},    {"videos", gray},  {"radio", gray},
                          {"settings-red", red}};
    // The back button's ring in the top-leading corner, the title below it.
    const QRectF ring(28, 28, 32, 32), title(30, 70, 120, 40), content(14, 120, 272, 376);
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        const QImage& shot = image(page.name);
        EXPECT_GT(countNear(shot, ring, white, 8), 30);
        EXPECT_GT(countNear(shot, title, white, 8), 50);
        EXPECT_GT(countNear(shot, content, page.colour, 6), 30);
    }
    EXPECT_EQ(countNear(image("videos"), screenArea, orange, 8), 0);
}

TEST_F(Snapshot, EveryScreenLooksDifferent) {
    const char* names[] = {"home",   "home-demo", "more",   "about",           "clock",
                           "videos", "radio",     "locked", "settings-orange", "settings-red"};
    for (size_t a = 0; a < std::size(names); ++a)
        for (size_t b = a + 1; b < std::size(names); ++b)
            EXPECT_NE(image(names[a]), image(names[b])) << names[a] << " and " << names[b];
}

} // namespace
} // namespace kelo::testing
