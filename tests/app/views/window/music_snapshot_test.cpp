#include "app/settings/app_settings.h"
#include "app/views/rules/text_fit.h"
#include "app/views/window/device_snapshot.h"
#include "music_scene.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJSValue>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>
#include <cmath>

Q_IMPORT_QML_PLUGIN(KeloPlugin)

namespace kelo {
namespace {

using testing::MusicLibrary;

// Snapshots of the music pages at two pixels per point, read at points of the device's screen.
class MusicSnapshots : public testing::MusicScene {
protected:
    void render(const char* name) {
        // Covers the grid and the album header ask for are in memory, as after a first showing.
        for (const char* file : {"Orvo/Alpha/01.flac", "Orvo/Alpha/02.flac"})
            testing::await(library.thumbnail(MusicLibrary::shared().id(QString::fromUtf8(file)), 260));
        image = renderDeviceSnapshot(controller);
        ASSERT_EQ(image.size(), QSize(600, 1180));
        const QString out = qEnvironmentVariable("KELO_SNAPSHOT_DIR");
        if (!out.isEmpty()) image.save(out + u'/' + QString::fromUtf8(name) + QStringLiteral(".png"));
    }
    QColor at(double x, double y) const {
        return image.pixelColor(qRound(2 * (14 + x)), qRound(2 * (16 + y)));
    }
    // Pixels brighter than grey in the band of rows from `top` to `bottom`, left of `right`.
    int brightIn(double top, double bottom, double right = 272) const {
        int count = 0;
        for (int y = qRound(2 * (16 + top)); y < qRound(2 * (16 + bottom)); ++y)
            for (int x = 28; x < qRound(2 * (14 + right)); ++x)
                if (qGray(image.pixel(x, y)) > 160) ++count;
        return count;
    }
    static bool near(QColor a, QColor b, int slack = 12) {
        return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
               std::abs(a.blue() - b.blue()) <= slack;
    }
    void openHub(MusicTab tab) {
        controller.setMusicTab(tab);
        controller.push(Screen::music());
    }

    QImage image;
    QColor accent = accentColor(Accent::orange);
};

TEST_F(MusicSnapshots, AlbumsPivotShowsTheCoversInTwoColumns) {
    openHub(MusicTab::albums);
    render("hub-albums");
    EXPECT_TRUE(near(at(40, 200), QColor(220, 20, 20), 40)) << at(40, 200).name().toStdString();
    EXPECT_TRUE(near(at(110, 200), QColor(20, 20, 220), 40)) << at(110, 200).name().toStdString();
    // The second column holds Beta's placeholder, tinted by its title.
    EXPECT_GT(at(190, 170).saturation(), 60) << at(190, 170).name().toStdString();
    EXPECT_TRUE(near(at(136, 200), Qt::black, 6)) << at(136, 200).name().toStdString();
}

TEST_F(MusicSnapshots, SongsPivotShowsTheShuffleRowAndTheSongs) {
    openHub(MusicTab::songs);
    render("hub-songs");
    EXPECT_TRUE(near(at(22, 160), accent)) << at(22, 160).name().toStdString();
    EXPECT_GT(brightIn(195, 230), 100);
}

TEST_F(MusicSnapshots, NamePivotsListTheirNames) {
    for (MusicTab tab : {MusicTab::artists, MusicTab::playlists, MusicTab::genres}) {
        controller.home();
        openHub(tab);
        render(qPrintable(QStringLiteral("hub-") + rawValue(tab)));
        EXPECT_GT(brightIn(150, 180, 120), 100) << rawValue(tab).toStdString();
        EXPECT_EQ(brightIn(150, 180, 272) - brightIn(150, 180, 200), 0) << rawValue(tab).toStdString();
    }
}

TEST_F(MusicSnapshots, AlbumPageShowsItsHeaderAndNumberedSongs) {
    controller.push(Screen::album(AlbumKey("ORVO", "Alpha")));
    render("album");
    EXPECT_TRUE(near(at(30, 104), QColor(220, 20, 20), 40));
    EXPECT_TRUE(near(at(100, 104), QColor(20, 20, 220), 40));
    int numbers = 0;
    for (int y = 2 * (16 + 164); y < 2 * (16 + 250); ++y)
        for (int x = 2 * (14 + 16); x < 2 * (14 + 38); ++x)
            if (near(image.pixelColor(x, y), accent, 40)) ++numbers;
    EXPECT_GT(numbers, 10);
}

TEST_F(MusicSnapshots, PlaylistPageListsItsSongs) {
    controller.push(Screen::playlist(MusicLibrary::shared().playlistID()));
    render("playlist");
    // Three rows: Second, First, Second.
    EXPECT_GT(brightIn(110, 150, 150), 100);
    EXPECT_GT(brightIn(195, 235, 150), 100);
}

TEST_F(MusicSnapshots, NowPlayingWithTheDemoTrack) {
    player.injectDemoTrack();
    controller.push(Screen::nowPlaying());
    render("now-playing");
    // The backdrop is the accent at 0.18 over black; the shadow darkens it under the artwork.
    const QColor tint(qRound(accent.red() * 0.18), qRound(accent.green() * 0.18),
                      qRound(accent.blue() * 0.18));
    EXPECT_TRUE(near(at(5, 470), tint, 3)) << at(5, 470).name().toStdString();
    EXPECT_LT(qGray(at(40, 279).rgb()), qGray(at(5, 470).rgb()) - 4);
    // The progress knob at the start, the volume knob at 60, the accent fill left of it.
    EXPECT_TRUE(near(at(28, 360), Qt::white, 30)) << at(28, 360).name().toStdString();
    EXPECT_TRUE(near(at(155, 456), Qt::white, 30)) << at(155, 456).name().toStdString();
    EXPECT_TRUE(near(at(90, 456), accent, 30)) << at(90, 456).name().toStdString();
    EXPECT_GT(brightIn(290, 320), 100);
}

// The fitting rule on its own: the largest half point from the size down to the minimum at which
// the text wraps into the lines and the height given, else the minimum.
TEST_F(MusicSnapshots, TextFitFindsTheLargestSizeThatFits) {
    const QString twoLines = QStringLiteral("Slow Lanterns Over the River");
    const QString endless = twoLines + QStringLiteral(" and Back Again, Over the Hills and Far Away, "
                                                      "Past the River and the Willow Tree");
    struct Case {
        const char* name;
        QString text;
        double height;
        int lines;
        double smallest, largest;
    };
    const Case cases[] = {
        {"one line", QStringLiteral("Paper Comet"), 100, 2, 25, 25},
        {"no text", QString(), 10, 2, 25, 25},
        {"two lines with room", twoLines, 100, 2, 25, 25},
        {"two lines, one allowed", twoLines, 100, 1, 17.5, 24.5},
        {"two lines, short of room", twoLines, 47, 2, 17.5, 24.5},
        {"too long", endless, 100, 2, 17.5, 17.5},
    };
    for (const Case& c : cases) {
        const double size = TextFit::size(c.text, 25, 17.5, QFont::Light, 236, c.height, c.lines);
        EXPECT_GE(size, c.smallest) << c.name;
        EXPECT_LE(size, c.largest) << c.name;
        EXPECT_EQ(size * 2, std::round(size * 2)) << c.name;
    }
    // Less room never gives a larger size.
    EXPECT_LT(TextFit::size(twoLines, 25, 17.5, QFont::Light, 236, 40, 2),
              TextFit::size(twoLines, 25, 17.5, QFont::Light, 236, 50, 2));
}

// The title keeps its size while it fits on the page in two lines, shrinks to as little as 0.7
// of it to fit (two full-size lines are taller than the room above the artist), and is cut short
// only at 0.7.
TEST_F(MusicSnapshots, NowPlayingShrinksALongTitleBeforeCuttingIt) {
    struct Case {
        const char* name;
        QString title;
        int smallestPixels, largestPixels; // of the text drawn at twice its size
        bool truncated;
    };
    const Case cases[] = {
        {"short", QStringLiteral("Paper Comet"), 50, 50, false},
        {"two-lines", QStringLiteral("The Long Road Home Through Amber Fields"), 36, 49, false},
        {"cut", QStringLiteral("The Long Road Home Through the Amber Fields of a Quiet Summer Night, "
                               "Past the River and the Willow, Under the Silver Lantern Light"),
         35, 35, true},
    };
    controller.push(Screen::nowPlaying());
    for (const Case& c : cases) {
        PlaybackSnapshot snapshot;
        snapshot.state = QStringLiteral("playing");
        snapshot.volume = 50;
        snapshot.track = NowPlayingTrack{QStringLiteral("T"), c.title, QStringLiteral("Artist"),
                                         QStringLiteral("Album"), 200};
        music.snapshotResult = snapshot;
        player.poll();
        QQuickItem* title = nullptr;
        ASSERT_TRUE(testing::spinUntil([&] {
            title = findIn(window.contentItem(), QStringLiteral("nowTitle"));
            return title && title->childItems().size() == 1 &&
                   title->childItems().front()->property("text").toString() == c.title;
        })) << c.name;
        render(QByteArray("now-playing-title-").append(c.name).constData());
        const QQuickItem* text = title->childItems().front();
        const int pixels = text->property("fontInfo").value<QJSValue>().property("pixelSize").toInt();
        EXPECT_GE(pixels, c.smallestPixels) << c.name;
        EXPECT_LE(pixels, c.largestPixels) << c.name;
        EXPECT_LE(text->property("lineCount").toInt(), 2) << c.name;
        EXPECT_EQ(text->property("truncated").toBool(), c.truncated) << c.name;
    }
}

TEST_F(MusicSnapshots, NowPlayingWithoutATrackShowsTheHint) {
    controller.push(Screen::nowPlaying());
    render("now-playing-empty");
    EXPECT_GT(brightIn(48, 100), 400);
    EXPECT_EQ(brightIn(300, 470), 0);
}

} // namespace
} // namespace kelo

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
