/*
 * Draws kelo once for each Shot and then checks the pictures by colour. The suite's set-up turns
 * the list from shots() into child processes, a batch at a time, and stores exit status, output
 * and picture in a shared map under the shot's name. The tests start nothing themselves and look
 * pictures up by that name, so a name they use has to be in the list. Positions are in points of a
 * 300 by 590 device, two pixels to a point. Checks are either a colour distance at one point or a
 * count of near-matching pixels in an area.
 */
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
// Has to hold the same colours as accentByName: the settings test walks this list to prove that
// the accents not chosen are absent, so one left out here would go unchecked.
const QList<QColor> accents{orange, magenta, blue, green, red};
// The keys serve twice, as the value of --accent and as the end of the snapshot's name, for
// example "settings-blue".
const QMap<QString, QColor> accentByName{
    {"orange", orange}, {"magenta", magenta}, {"blue", blue}, {"green", green}, {"red", red}};
const QColor gray(140, 140, 140), white(255, 255, 255), black(0, 0, 0);

// Gradient stops are evenly spread and read through gradientAt, which mixes two neighbours, so
// each list needs at least two colours. The chin list runs straight down the body, the rim list
// diagonally across it.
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

// The screen within the device, in points. Tests that think in screen coordinates add its corner,
// as in 14 + 30 and 16 + 104.
const QRectF screenArea(14, 16, 272, 480);

// The name is at once the run's folder and its key in the results, so it must be unique: a
// duplicate would share the folder and replace the earlier result.
struct Shot {
    QString name;
    QStringList arguments;
    // The library folder under the suite's folder, and variables set for the run.
    QString library = "library";
    // Applied after the run's own folders and library are set, so an entry here overrides them.
    QMap<QString, QString> environment = {};
};

// Each run starts from the test's own environment, where an inherited LANGUAGE could outweigh
// LANG, so both are set.
const QMap<QString, QString> german{{"LANGUAGE", "de"}, {"LANG", "de_DE.UTF-8"}};
const QStringList pivots{"albums", "artists", "playlists", "songs", "genres"};

// Called by the set-up and again by the size test, so it must return the same list each time. It
// now gives 12 fixed shots, 5 accents, the German home, 10 hub pages and the album: 29.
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
    list.append({"home-de", {}, "library", german});
    for (const QString& pivot : pivots) {
        list.append({"hub-" + pivot, {"--nav", "music,tab:" + pivot}});
        list.append({"hub-de-" + pivot, {"--nav", "music,tab:" + pivot}, "library", german});
    }
    // An album whose folder holds its picture.
    list.append({"album-folder-picture", {"--nav", "music,album"}, "covered"});
    return list;
}

// A status of -1 stays when the process does not start, crashes or runs out of time, so it cannot
// pass for an exit code of 0.
struct Result {
    int status = -1;
    QString out, err;
    QImage image;
};

// One song, with no tags and no picture of its own, beside a folder picture whose left half is
// red and right half blue.
bool makeCoveredAlbum(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    QProcess gst;
    // The limited number of buffers ends the stream, which lets gst-launch exit by itself; without
    // it the wait below would run to its limit.
    gst.start("gst-launch-1.0",
              {"-q", "audiotestsrc", "wave=silence", "num-buffers=20", "!", "audioconvert", "!",
               "wavenc", "!", "filesink", "location=" + folder + "/01.wav"});
    if (!gst.waitForFinished(60'000) || gst.exitCode() != 0) return false;
    QImage picture(64, 64, QImage::Format_RGB32);
    // Red fills everything first, then the loop paints columns 32 to 63 blue. The album test
    // compares against these same two colours.
    picture.fill(QColor(220, 20, 20));
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x)
            picture.setPixelColor(x, y, QColor(20, 20, 220));
    return picture.save(folder + "/folder.png");
}

// Every snapshot is drawn once for the suite, a few at a time, each with settings of its own.
class Snapshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<QTemporaryDir>();
        const QString root = dir->path();
        // This folder is left empty, so the shots that use the default library have no songs in
        // it.
        QDir(root).mkpath("library");
        ASSERT_TRUE(makeCoveredAlbum(root + "/covered/Band/Gamma"));
        const QString kelo = qEnvironmentVariable("KELO_BIN");
        ASSERT_FALSE(kelo.isEmpty()) << "KELO_BIN names the kelo program";
        const QList<Shot> all = shots();
        constexpr int atOnce = 4;
        // Starts up to four processes, then waits for all of them before the next batch. With 29
        // shots that makes eight batches, the last with a single process.
        for (qsizetype first = 0; first < all.size(); first += atOnce) {
            std::vector<std::unique_ptr<QProcess>> running;
            for (qsizetype i = first; i < std::min(first + atOnce, all.size()); ++i) {
                const Shot& shot = all[i];
                const QString home = root + "/" + shot.name;
                QDir(home).mkpath(".");
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                // Separate folders keep runs of the same batch from reading or writing each
                // other's settings and caches.
                environment.insert("XDG_CONFIG_HOME", home + "/config");
                environment.insert("XDG_CACHE_HOME", home + "/cache");
                environment.insert("XDG_DATA_HOME", home + "/data");
                environment.insert("KELO_LIBRARY", root + "/" + shot.library);
                for (const auto& [name, value] : shot.environment.asKeyValueRange())
                    environment.insert(name, value);
                auto process = std::make_unique<QProcess>();
                process->setProcessEnvironment(environment);
                // The picture's path is passed as a bare "shot.png", so the working directory
                // decides where it lands; it is read back from there below.
                process->setWorkingDirectory(home);
                process->start(kelo, QStringList{"--snapshot", "shot.png"} + shot.arguments);
                running.push_back(std::move(process));
            }
            for (qsizetype i = first; i < first + static_cast<qsizetype>(running.size()); ++i) {
                QProcess& process = *running[static_cast<size_t>(i - first)];
                Result result;
                // The exit code means something only after a normal exit, hence both conditions. A
                // process that outlasts its wait is killed when the batch's vector destroys it.
                if (process.waitForFinished(120'000) &&
                    process.exitStatus() == QProcess::NormalExit)
                    result.status = process.exitCode();
                result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
                result.err = QString::fromLocal8Bit(process.readAllStandardError());
                // A missing or unreadable file gives a null image, whose size of 0 by 0 fails the
                // size test.
                result.image = QImage(root + "/" + all[i].name + "/shot.png");
                results[all[i].name] = result;
            }
        }
    }
    static void TearDownTestSuite() {
        // Results go first, then the temporary folder, whose destructor deletes everything the
        // runs wrote.
        results.clear();
        dir.reset();
    }

    // Looking up an unknown name does not fail here: it inserts an empty result and returns its
    // null image. The reference holds until the suite's results are cleared.
    static const QImage& image(const QString& name) { return results[name].image; }

    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline QMap<QString, Result> results;
};

TEST_F(Snapshot, EveryScreenIsWrittenAt600By1180) {
    for (const Shot& shot : shots()) {
        SCOPED_TRACE(shot.name.toStdString());
        const Result& result = results[shot.name];
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        // The whole output is compared, so any further line on standard output fails the test too.
        EXPECT_EQ(result.out, "wrote shot.png\n");
        EXPECT_EQ(result.image.size(), QSize(600, 1180));
    }
}

// Uses EXPECT throughout, so one wrong point does not hide the others. A pixel is half a point
// wide, so 0.25 is added to reach its centre, where the expected gradient is worked out.
void expectBody(const QImage& shot, const Shell& shell) {
    // The body's gradient, top to bottom, where neither glass nor edge covers it.
    for (const QPointF point : {QPointF(150, 3), QPointF(4, 295), QPointF(150, 585)})
        EXPECT_LE(distance(pixelAt(shot, point), gradientAt(shell.chin, (point.y() + 0.25) / 590)),
                  3)
            << "body at " << point.x() << ',' << point.y();
    // The edge's diagonal gradient.
    for (const QPointF point : {QPointF(150, 0.5), QPointF(0.5, 295), QPointF(299.5, 400)}) {
        // For the point (150, 0.5) the centre is (150.25, 0.75), which projects to 45517.5 /
        // 438100, about 0.104. On the platinum rim that lies a fifth of the way from the first
        // stop to the second, a red of about 228.
        const double t = along({0, 0}, {300, 590}, point + QPointF(0.25, 0.25));
        EXPECT_LE(distance(pixelAt(shot, point), gradientAt(shell.rim, t)), 3)
            << "edge at " << point.x() << ',' << point.y();
    }
    // The glass: its diagonal gradient with the glare over it, on both sides of the screen.
    for (const QPointF point : {QPointF(10, 300), QPointF(40, 505), QPointF(289, 60)}) {
        const QPointF centre = point + QPointF(0.25, 0.25);
        const QColor glass =
            gradientAt({{26, 27, 30}, {5, 5, 6}}, along({6, 6}, {294, 526}, centre));
        // White at a tenth in the glass's corner, fading to nothing along its own line; the clamp
        // keeps it at zero beyond the end. At (10, 300) the projection is about 0.79, leaving
        // about 0.02, while (40, 505) lies past the end and gets none.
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
        // Halving turns pixels into points. QRectF::contains counts its far edges as inside, so
        // column 572 and row 992, which start exactly on them, are left out of the comparison
        // within the screen's span.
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
        // The closest two accents, orange and red, differ by 102 in green, so a tolerance of 8
        // cannot take one for the other.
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
    // This run names no accent, and orange is what such a run shows; the whole screen is searched
    // here, not just the bottom.
    EXPECT_EQ(countNear(image("home"), screenArea, orange, 8), 0);
    EXPECT_GT(countNear(image("home-demo"), bottom, orange, 8), 15);
    // Without a track the bottom of the screen is black.
    EXPECT_EQ(pixelAt(image("home"), {270, 480}), black);
    // The big white words start at the top of the menu.
    EXPECT_GT(countNear(image("home"), QRectF(30, 30, 200, 60), white, 4), 100);
}

// Counts strongly coloured, fairly bright pixels across the screen's width between 120 and 360
// points down. It goes by saturation and not by hue, so it works for any of the accents, while
// white, grey and black have no saturation and drop out.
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
    // The wide tolerance also catches the softer edges of letters: any opaque pixel with all
    // channels at 195 or more would count.
    EXPECT_EQ(countNear(image("locked"), QRectF(30, 30, 200, 40), white, 60), 0);
}

TEST_F(Snapshot, FramedPagesHaveTheBackButtonAndTheirOwnColours) {
    struct Page {
        const char* name;
        QColor colour; // a colour the page's content shows
    };
    // A page appears twice when two colours must both be found on it, as with "about".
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
    // Ten names give 45 pairs. Two null images compare equal, so runs that drew nothing fail here
    // as well.
    for (size_t a = 0; a < std::size(names); ++a)
        for (size_t b = a + 1; b < std::size(names); ++b)
            EXPECT_NE(image(names[a]), image(names[b])) << names[a] << " and " << names[b];
}

TEST_F(Snapshot, TheChinButtonsOutlineIsCentredOnTheCircle) {
    // The back button's circle tops out at y 540; its outline, 0.8 wide, lies half above it and
    // lights the pixel row just above the circle.
    for (const char* name : {"home", "black-home"}) {
        SCOPED_TRACE(name);
        const QImage& shot = image(name);
        // 539.75 falls in pixel row 1079, which spans 539.5 to 540. The outline reaches up to
        // 539.6 and so covers four fifths of that row; the body is sampled five rows higher, clear
        // of it.
        const int above = qGray(pixelAt(shot, {50, 539.75}).rgb());
        const int body = qGray(pixelAt(shot, {50, 537.25}).rgb());
        EXPECT_GT(above, body + 12) << above << " over the body's " << body;
    }
}

TEST_F(Snapshot, NoHomeWordReachesTheScreensEdge) {
    // The menu's rows, and the last points of the screen before its trailing edge.
    const QRectF edge(278, 30, 8, 380), words(30, 30, 200, 380);
    for (const char* name : {"home", "home-de"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(countNear(image(name), edge, white, 60), 0);
        // Shows that the words were drawn at all, since an empty page would also leave the edge
        // without white.
        EXPECT_GT(countNear(image(name), words, white, 4), 1000);
    }
}

TEST_F(Snapshot, TheSelectedPivotsLabelIsInTheStrip) {
    // The strip under the title "music": the selected label is white, the others grey.
    const QRectF strip(14, 124, 272, 34);
    for (const QString& pivot : pivots)
        for (const QString& shot : {"hub-" + pivot, "hub-de-" + pivot}) {
            SCOPED_TRACE(shot.toStdString());
            EXPECT_GT(countNear(image(shot), strip, white, 8), 40);
            EXPECT_GT(countNear(image(shot), strip, QColor(110, 110, 110), 8), 40);
        }
}

TEST_F(Snapshot, TheAlbumPageShowsItsFolderPicture) {
    const QImage& shot = image("album-folder-picture");
    // The two picture colours are 200 apart, so a tolerance of 40 allows for scaling and glare yet
    // still tells left from right.
    EXPECT_LE(distance(pixelAt(shot, {14 + 30, 16 + 104}), QColor(220, 20, 20)), 40);
    EXPECT_LE(distance(pixelAt(shot, {14 + 100, 16 + 104}), QColor(20, 20, 220)), 40);
}

} // namespace
} // namespace kelo::testing
