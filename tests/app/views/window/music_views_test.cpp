/*
 * Clicks through the music pages in an offscreen window and compares the requests that reach the
 * recording music bridge with the expected ones; the list, now-playing and pivot models are also
 * read directly, without their pages. A click goes from the page through the controller and the
 * player to music.calls, which plays() narrows to the play requests. The bridge answers polls with
 * music.snapshotResult, so a test sets that before it polls or sends a command. State that arrives
 * through the event loop is waited for with spinUntil before it is checked.
 */
#include "app/views/device/device_model.h"
#include "app/views/models/album_grid_model.h"
#include "app/views/models/music_hub.h"
#include "app/views/models/name_list_model.h"
#include "app/views/models/now_playing_model.h"
#include "app/views/models/song_list_model.h"
#include "app/views/rules/music_rules.h"
#include "music_scene.h"

#include <QGuiApplication>
#include <QQmlProperty>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the statically linked QML plugin, so that the linker keeps it and the scene can create
// the module's types.
Q_IMPORT_QML_PLUGIN(KeloPlugin)

namespace kelo {
namespace {

using testing::MusicLibrary;

QString id(const char* relative) {
    return MusicLibrary::shared().id(QString::fromUtf8(relative));
}

// The text the bridge records for a queue: the ids in playing order, joined by commas, and the
// zero-based index of the song to start at. queue({first, second}, 1) ends in "from 1" and so
// starts at Second.
QString queue(std::initializer_list<const char*> files, int start) {
    QStringList ids;
    for (const char* file : files)
        ids << id(file);
    return QStringLiteral("play queue %1 from %2").arg(ids.join(',')).arg(start);
}

// Named after the title tags, not the file names: both albums have an 01.flac, and the one in Beta
// is Third.
const char* const first = "Orvo/Alpha/01.flac";
const char* const second = "Orvo/Alpha/02.flac";
const char* const third = "Lanterns/Beta/01.flac";
const char* const fourth = "Lanterns/Beta/02.flac";
const char* const nameless = "Loose/untitled.flac";

class MusicViews : public testing::MusicScene {
protected:
    // The tab is set before the push, so the hub is made with its pivot already selected and has
    // no later change to scroll for.
    void openHub(MusicTab tab) {
        controller.setMusicTab(tab);
        controller.push(Screen::music());
    }
};

TEST_F(MusicViews, EveryPivotLabelSelectsItsPivotAndScrollsItToTheLeadingEdge) {
    openHub(MusicTab::albums);
    struct Case {
        const char* label;
        MusicTab tab;
        const char* body;
    };
    // albums stays last because the hub opens on it: as the first case, its tap would pass without
    // changing the pivot.
    const Case cases[] = {
        {"genres", MusicTab::genres, "nameRows"},   {"songs", MusicTab::songs, "songRows"},
        {"artists", MusicTab::artists, "nameRows"}, {"playlists", MusicTab::playlists, "nameRows"},
        {"albums", MusicTab::albums, "albumCells"},
    };
    QQuickItem* strip = find(QStringLiteral("pivotStrip"));
    ASSERT_NE(strip, nullptr);
    const auto offset = [&] { return strip->property("contentX").toDouble(); };
    // Waits until the strip has stopped scrolling.
    const auto still = [&] {
        // Compares the offset from before each 150 ms wait with the one after it; two equal
        // readings mean that the strip rests.
        double before = offset();
        return testing::spinUntil([&] {
            QTest::qWait(150);
            return std::exchange(before, offset()) == offset();
        });
    };
    for (const Case& c : cases) {
        const QString label = QStringLiteral("pivot_") + QString::fromUtf8(c.label);
        // The strip may still be moving from the label before, which would spoil the position
        // measured next.
        ASSERT_TRUE(still());
        // A label out of sight is first dragged into view, as a user would.
        QQuickItem* word = find(label);
        // The label's left edge as seen in the strip, with the scrolling already taken off:
        // negative means that it is cut off at the leading edge.
        const double left = word->mapToItem(strip, QPointF(0, 0)).x();
        if (left < 0 || left + word->width() > strip->width())
            strip->setProperty("contentX", word->x() + 16 + word->width() - strip->width());
        ASSERT_TRUE(tap(label)) << c.label;
        EXPECT_TRUE(testing::spinUntil([&] { return controller.musicTab() == c.tab; })) << c.label;
        EXPECT_NE(find(QString::fromUtf8(c.body)), nullptr) << c.label;
        // The label's x becomes an offset in the strip's content by adding 16, as for the drag
        // above.
        const double x = word->x() + 16;
        // The furthest the strip can scroll. Labels near the end cannot reach the leading edge:
        // with content 600 wide in a strip of 272 the limit is 328, so a label at 400 leaves the
        // strip at 328.
        const double most = strip->property("contentWidth").toDouble() - strip->width();
        EXPECT_TRUE(testing::spinUntil([&] {
            return std::abs(offset() - std::min(x, most)) < 0.5;
        })) << c.label
            << " at " << offset() << " not " << std::min(x, most);
        // Just the two outer labels are read. For songs, artists and playlists both must be grey,
        // which shows that the earlier selection has lost its white.
        for (const QString& other : {QStringLiteral("albums"), QStringLiteral("genres")}) {
            // The colour belongs to the label's contentItem. QQmlProperty follows the dotted path,
            // which QObject::property would take as one plain name.
            const QColor colour = QQmlProperty::read(find(QStringLiteral("pivot_") + other),
                                                     QStringLiteral("contentItem.color"))
                                      .value<QColor>();
            EXPECT_EQ(colour, other == QString::fromUtf8(c.label) ? QColor(Qt::white)
                                                                  : QColor(110, 110, 110))
                << c.label << " " << other.toStdString();
        }
    }
    // Changing pivots is silent: it starts no music and gives no tick.
    EXPECT_EQ(plays(), QStringList());
    EXPECT_EQ(feedback.ticks, 0);
}

TEST_F(MusicViews, EveryShowingOfTheHubStandsAtTheSelectedLabelWithoutScrolling) {
    for (MusicTab tab : allMusicTabs()) {
        const std::string name = rawValue(tab).toStdString();
        // Going home first and letting the transition end makes each round a fresh showing of the
        // hub, not a change of pivot on an open one.
        controller.home();
        settle();
        // Must be declared before the watcher: locals are destroyed in reverse order, so the
        // watcher goes first and its connection ends before the list that the lambda writes to.
        QList<double> offsets;
        // Every position the strip takes, from its making on: a scroll would pass through others.
        QObject watcher;
        // afterAnimating comes once per frame on the GUI thread, so the strip can be read here
        // without a lock. Frames before the strip exists add nothing.
        QObject::connect(&window, &QQuickWindow::afterAnimating, &watcher, [&] {
            if (QQuickItem* strip = findIn(window.contentItem(), QStringLiteral("pivotStrip")))
                offsets << strip->property("contentX").toDouble();
        });
        openHub(tab);
        QQuickItem* strip = find(QStringLiteral("pivotStrip"));
        ASSERT_NE(strip, nullptr) << name;
        settle();
        QQuickItem* word = find(QStringLiteral("pivot_") + rawValue(tab));
        ASSERT_NE(word, nullptr) << name;
        const double left = word->mapToItem(strip, QPointF(0, 0)).x();
        // The label has to lie wholly inside the strip, with half a point of slack for rounding.
        EXPECT_GE(left, -0.5) << name;
        EXPECT_LE(left + word->width(), strip->width() + 0.5) << name;
        const double most = strip->property("contentWidth").toDouble() - strip->width();
        const double expected = std::min(word->x() + 16, most);
        EXPECT_NEAR(strip->property("contentX").toDouble(), expected, 0.5) << name;
        // Without this check an empty list would pass the loop below without testing a single
        // frame.
        ASSERT_FALSE(offsets.isEmpty()) << name;
        for (double offset : offsets)
            EXPECT_NEAR(offset, expected, 0.5) << name << ": the strip scrolled";
    }
}

TEST_F(MusicViews, ASongInAnAlbumPlaysTheAlbumFromIt) {
    openHub(MusicTab::albums);
    ASSERT_TRUE(tap(QStringLiteral("album0")));
    EXPECT_EQ(controller.top(), Screen::album(AlbumKey("ORVO", "Alpha")));
    ASSERT_TRUE(tap(QStringLiteral("song1")));
    // Rows count from 0, so song1 is the second track. The request still holds the whole album,
    // which lets the player go back to First.
    EXPECT_EQ(plays(), QStringList{queue({first, second}, 1)});
    EXPECT_EQ(controller.top(), Screen::nowPlaying());
}

TEST_F(MusicViews, NamesOpenTheirPagesAndTheirSongsPlayAsQueues) {
    struct Case {
        MusicTab tab;
        const char* row;
        Screen page;
        const char* song;
        QString request;
    };
    // Names are sorted, so the artists are Lanterns, ORVO and Unknown Artist, the last standing
    // for the song with an empty artist tag. Jazz lists its songs by title, Fourth before Third,
    // so song1 there is Third at index 1.
    const Case cases[] = {
        {MusicTab::artists, "name1", Screen::artist("ORVO"), "song0", queue({first, second}, 0)},
        {MusicTab::artists, "name2", Screen::artist("Unknown Artist"), "song0",
         queue({nameless}, 0)},
        {MusicTab::genres, "name0", Screen::genre("Jazz"), "song1", queue({fourth, third}, 1)},
    };
    for (const Case& c : cases) {
        // Drops the requests of the case before, so that the list compared below holds this tap's
        // request alone.
        music.calls.clear();
        controller.home();
        openHub(c.tab);
        ASSERT_TRUE(tap(QString::fromUtf8(c.row))) << c.row;
        EXPECT_EQ(controller.top(), c.page) << c.row;
        ASSERT_TRUE(tap(QString::fromUtf8(c.song))) << c.row;
        EXPECT_EQ(plays(), QStringList{c.request}) << c.row;
    }
}

TEST_F(MusicViews, APlaylistSongStartsThePlaylistAtItsFirstEntry) {
    openHub(MusicTab::playlists);
    ASSERT_TRUE(tap(QStringLiteral("name0")));
    const QString playlist = MusicLibrary::shared().playlistID();
    EXPECT_EQ(controller.top(), Screen::playlist(playlist));
    // Second, First, Second: First follows the missing entry, the second Second is the first.
    ASSERT_TRUE(tap(QStringLiteral("song1")));
    // Playing a song opens the now-playing page, so the playlist has to be brought back before its
    // next row can be tapped.
    controller.back();
    ASSERT_TRUE(tap(QStringLiteral("song2")));
    // Entries count from 1 and include the missing file, unlike the rows. Row song1 is First,
    // entry 3 of 4; row song2 is Second, whose first place in the playlist is entry 1.
    EXPECT_EQ(plays(), (QStringList{QStringLiteral("play playlist %1 3/4").arg(playlist),
                                    QStringLiteral("play playlist %1 1/4").arg(playlist)}));
}

TEST_F(MusicViews, TheSongsPivotPlaysTheLibraryAndShufflesIt) {
    openHub(MusicTab::songs);
    ASSERT_TRUE(tap(QStringLiteral("song3")));
    controller.back();
    ASSERT_TRUE(tap(QStringLiteral("shuffleAll")));
    // The songs are sorted by title, so song3 is Second, and the queue is the whole library from
    // index 3. Shuffling sends no ids, just one request.
    EXPECT_EQ(plays(), (QStringList{queue({first, fourth, nameless, second, third}, 3),
                                    QStringLiteral("play shuffle all")}));
    EXPECT_EQ(controller.top(), Screen::nowPlaying());
}

TEST_F(MusicViews, TheTransportCellsAndSlidersDriveThePlayer) {
    // Every command polls; the player keeps reporting the demo track, playing.
    PlaybackSnapshot playing;
    playing.state = QStringLiteral("playing");
    playing.volume = 60;
    playing.repeatMode = QStringLiteral("off");
    playing.track = NowPlayingTrack{QStringLiteral("demo"), QStringLiteral("Paper Comet"),
                                    QStringLiteral("Tessel"), QStringLiteral("Slow Lanterns"), 197};
    // Set before the first tap: a poll that brought another state would change what the cells ask
    // for next.
    music.snapshotResult = playing;
    player.injectDemoTrack();
    controller.push(Screen::nowPlaying());
    struct Case {
        const char* cell;
        QString call;
    };
    // The repeat cell moves on from the mode reported. As the polls keep saying "off", it asks for
    // "all".
    const Case cases[] = {
        {"shuffleCell", QStringLiteral("shuffle true")},
        {"repeatCell", QStringLiteral("tell set song repeat to all")},
        {"previousCell", QStringLiteral("tell previous track")},
        {"nextCell", QStringLiteral("tell next track")},
        {"playPauseCell", QStringLiteral("tell playpause")},
    };
    for (const Case& c : cases) {
        music.calls.clear();
        ASSERT_TRUE(tap(QString::fromUtf8(c.cell))) << c.cell;
        // Looks for the call among the others, since the poll that follows a command may be
        // recorded too.
        EXPECT_TRUE(music.calls.contains(c.call))
            << c.cell << ": " << music.calls.join(" | ").toStdString();
    }
    music.calls.clear();
    tapAcross(find(QStringLiteral("volume")), 0.75);
    // The player runs on the manual clock, so time passes for it only through advance; waiting in
    // the event loop would not do.
    clock.advance(std::chrono::seconds(2));
    EXPECT_TRUE(music.calls.contains(QStringLiteral("volume 75")))
        << music.calls.join(" | ").toStdString();
    music.calls.clear();
    // Half of the demo track's 197 seconds is 98.5, the position expected in the call.
    tapAcross(find(QStringLiteral("progress")), 0.5);
    clock.advance(std::chrono::seconds(2));
    EXPECT_TRUE(music.calls.contains(QStringLiteral("position 98.5")))
        << music.calls.join(" | ").toStdString();
}

// Every row of a model, one text per row with its roles joined by "|".
QStringList rows(const QAbstractItemModel& model) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList values;
        for (int role : model.roleNames().keys())
            values << model.roleNames().value(role) + u'=' +
                          model.index(row, 0).data(role).toString();
        // roleNames() is a hash without a fixed order, so the texts are sorted to make rows
        // comparable. The expected strings list their roles alphabetically for this reason.
        values.sort();
        out << values.join(u'|');
    }
    return out;
}

TEST_F(MusicViews, ListModelsReadTheCatalogAndAnIdenticalReadingChangesNoRow) {
    Device& device = scene.device();
    SongListModel songs;
    songs.setDevice(&device);
    songs.setScreen(ScreenRef(Screen::music()));
    SongListModel album;
    album.setDevice(&device);
    album.setScreen(ScreenRef(Screen::album(AlbumKey("ORVO", "Alpha"))));
    NameListModel artists;
    artists.setDevice(&device);
    artists.setPivot(QStringLiteral("artists"));
    NameListModel playlists;
    playlists.setDevice(&device);
    playlists.setPivot(QStringLiteral("playlists"));
    AlbumGridModel grid;
    grid.setDevice(&device);

    // The artist shows in upper case and is read out as it is written.
    const auto song = [](const char* title, const char* artist, int number) {
        const QString spoken = artist == QStringLiteral("LANTERNS") ? QStringLiteral("Lanterns")
                               : artist == QStringLiteral("UNKNOWN ARTIST")
                                   ? QStringLiteral("Unknown Artist")
                                   : QString::fromUtf8(artist);
        // The first two arg calls fill %1 and %2, the last one fills %3, used twice, and %4.
        // song("Fourth", "LANTERNS", 2) gives "artist=LANTERNS|length=0:00|number=2|spoken=Fourth,
        // Lanterns, 0:00|title=Fourth".
        return QStringLiteral("artist=%1|length=0:00|number=%2|spoken=%3, %4, 0:00|title=%3")
            .arg(artist)
            .arg(number)
            .arg(title, spoken);
    };
    // On the songs page the number is the place in title order: Second is 4 here but 2 in its
    // album below.
    EXPECT_EQ(rows(songs), (QStringList{song("First", "ORVO", 1), song("Fourth", "LANTERNS", 2),
                                        song("Nameless", "UNKNOWN ARTIST", 3),
                                        song("Second", "ORVO", 4), song("Third", "LANTERNS", 5)}));
    EXPECT_EQ(rows(album), (QStringList{song("First", "ORVO", 1), song("Second", "ORVO", 2)}));
    EXPECT_EQ(album.title(), QStringLiteral("Alpha"));
    EXPECT_EQ(album.albumArtistCaps(), QStringLiteral("ORVO"));
    EXPECT_EQ(album.coverTrackId(), id(first));
    EXPECT_EQ(rows(artists),
              (QStringList{QStringLiteral("name=Lanterns"), QStringLiteral("name=ORVO"),
                           QStringLiteral("name=Unknown Artist")}));
    EXPECT_EQ(rows(playlists), QStringList{QStringLiteral("name=Trip")});
    // Albums are ordered by title. coverTrackId is the album's first song even when that file
    // carries no cover, as in Beta, and empty tags show as Unknown Album and Unknown Artist.
    EXPECT_EQ(
        rows(grid),
        (QStringList{
            QStringLiteral("artist=ORVO|coverTrackId=%1|spoken=Alpha by ORVO|title=Alpha")
                .arg(id(first)),
            QStringLiteral("artist=Lanterns|coverTrackId=%1|spoken=Beta by Lanterns|title=Beta")
                .arg(id(third)),
            QStringLiteral("artist=Unknown Artist|coverTrackId=%1|spoken=Unknown Album by Unknown "
                           "Artist|title=Unknown Album")
                .arg(id(nameless))}));

    // Four signals for each of five models, watched from before the reload. A QSignalSpy can be
    // neither copied nor moved, hence the pointers.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAbstractItemModel* model :
         std::initializer_list<QAbstractItemModel*>{&songs, &album, &artists, &playlists, &grid})
        for (const char* signal :
             {SIGNAL(rowsInserted(QModelIndex, int, int)),
              SIGNAL(rowsRemoved(QModelIndex, int, int)),
              SIGNAL(dataChanged(QModelIndex, QModelIndex, QList<int>)), SIGNAL(modelReset())})
            spies.push_back(std::make_unique<QSignalSpy>(model, signal));
    QSignalSpy published(&library, &LibraryStore::catalogChanged);
    library.load(true);
    // The reload is over only once the catalog has been published; checked earlier, the zero
    // counts below would prove nothing.
    ASSERT_TRUE(testing::spinUntil([&] { return published.count() == 1; }));
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 0) << spy->signal().toStdString();
    EXPECT_EQ(rows(album), (QStringList{song("First", "ORVO", 1), song("Second", "ORVO", 2)}));
}

TEST_F(MusicViews, NowPlayingShowsThePlayersStateAsCellsAndHints) {
    NowPlayingModel now;
    now.setDevice(&scene.device());
    const QColor accent = accentColor(settings.accent());
    struct Case {
        const char* state;
        const char* repeat;
        bool shuffle;
        QString playSymbol;
        double shift;
        QString repeatSymbol;
        QColor repeatColour, shuffleColour;
    };
    const QColor white(Qt::white);
    // Neighbouring cases must differ in their repeat symbol, because the wait below tells a new
    // snapshot from the last one by it.
    const Case cases[] = {
        {"playing", "off", false, QStringLiteral("pause.fill"), 0, QStringLiteral("repeat"), white,
         white},
        {"paused", "one", true, QStringLiteral("play.fill"), 2, QStringLiteral("repeat.1"), accent,
         accent},
        {"stopped", "all", false, QStringLiteral("play.fill"), 2, QStringLiteral("repeat"), accent,
         white},
    };
    for (const Case& c : cases) {
        PlaybackSnapshot snapshot;
        snapshot.state = QString::fromUtf8(c.state);
        snapshot.repeatMode = QString::fromUtf8(c.repeat);
        snapshot.shuffle = c.shuffle;
        snapshot.volume = 40;
        snapshot.position = 50;
        snapshot.track = NowPlayingTrack{QStringLiteral("T"), QStringLiteral("Title"),
                                         QStringLiteral("Artist"), QStringLiteral("Album"), 200};
        music.snapshotResult = snapshot;
        player.poll();
        // The volume is 40 in all three cases, so after the first it says nothing about whether
        // the new snapshot has arrived; the symbol does.
        ASSERT_TRUE(testing::spinUntil([&] {
            return now.volume() == 0.4 && now.repeatSymbol() == c.repeatSymbol;
        })) << c.state;
        EXPECT_EQ(now.playSymbol(), c.playSymbol) << c.state;
        EXPECT_EQ(now.playShift(), c.shift) << c.state;
        EXPECT_EQ(now.repeatColor(), c.repeatColour) << c.state;
        EXPECT_EQ(now.shuffleColor(), c.shuffleColour) << c.state;
        EXPECT_EQ(now.lengthText(), QStringLiteral("3:20")) << c.state;
        EXPECT_EQ(now.hint(), QStringLiteral("nothing playing. pick something from music."))
            << c.state;
        // The progress is read again on its own only while the track plays; otherwise only
        // when the player announces a change (the poll's announcements delivered first).
        QCoreApplication::processEvents();
        QSignalSpy progress(&now, &NowPlayingModel::progressChanged);
        QSignalSpy changes(&player, &PlayerModel::changed);
        // The condition is never true, so this just runs the event loop for 700 ms while the spies
        // count.
        testing::spinUntil([] { return false; }, std::chrono::milliseconds(700));
        if (c.playSymbol == QStringLiteral("pause.fill"))
            EXPECT_GT(progress.count(), changes.count()) << c.state;
        else
            EXPECT_LE(progress.count(), changes.count()) << c.state;
    }
    // The last case left the track stopped at 50 of 200 seconds, which is a quarter.
    EXPECT_DOUBLE_EQ(now.progress(), 0.25);
    EXPECT_EQ(now.elapsedText(), QStringLiteral("0:50"));

    // A failed poll shows in lastError, and the hint follows it: this error reads back as
    // "permission" and brings up the advice on the sandbox, while the next one keeps the usual
    // hint.
    music.snapshotResult =
        MusicResult<PlaybackSnapshot>(MusicError{-1743, QStringLiteral("not allowed")});
    player.poll();
    ASSERT_TRUE(
        testing::spinUntil([&] { return player.lastError() == QStringLiteral("permission"); }));
    EXPECT_EQ(now.hint(), QStringLiteral("allow Kelo HD to talk to org.mpris.MediaPlayer2.* in its "
                                         "sandbox › permissions › session bus."));
    music.snapshotResult =
        MusicResult<PlaybackSnapshot>(MusicError{-600, QStringLiteral("not running")});
    player.poll();
    ASSERT_TRUE(
        testing::spinUntil([&] { return player.lastError() == QStringLiteral("not running"); }));
    EXPECT_EQ(now.hint(), QStringLiteral("nothing playing. pick something from music."));

    // A chosen player that does not run is named, not replaced; kelo-music is started when
    // something plays, so its absence needs no word.
    music.running = false;
    player.usePlayer(QStringLiteral("mpv"));
    // The hint still begins with "nothing" from the step before, so the wait cannot end on the old
    // text. The same holds in reverse for the switch back to kelo.
    ASSERT_TRUE(testing::spinUntil([&] { return now.hint().startsWith(QStringLiteral("mpv")); }));
    EXPECT_EQ(now.hint(), QStringLiteral("mpv isn't running. start it, or pick another player."));
    player.usePlayer(QStringLiteral("kelo"));
    ASSERT_TRUE(
        testing::spinUntil([&] { return now.hint().startsWith(QStringLiteral("nothing")); }));
    music.running = true;
    player.usePlayer(QStringLiteral("mpv"));
    // A snapshot with nothing filled in reads as stopped. With mpv running again, the hint no
    // longer names it.
    music.snapshotResult = MusicResult<PlaybackSnapshot>(PlaybackSnapshot{});
    player.poll();
    ASSERT_TRUE(testing::spinUntil([&] { return player.state() == PlaybackState::stopped; }));
    EXPECT_EQ(now.hint(), QStringLiteral("nothing playing. pick something from music."));
}

TEST_F(MusicViews, ThePivotBodyFollowsTheLibraryStatus) {
    // The folder does not exist, so loading has to fail. A store of its own leaves the fixture's
    // library, already loaded in SetUp, untouched.
    LibraryStore missing(dir.filePath(QStringLiteral("nowhere")), QString(), QString(),
                         Clock::system());
    KeloController other(missing, player, settings, feedback);
    Device device(other, false);
    PivotBody body;
    body.setDevice(&device);
    body.setPivot(QStringLiteral("songs"));
    // Nothing has been loaded yet, and that already counts as loading, so the page shows a text
    // instead of an empty list.
    EXPECT_EQ(body.body(), QStringLiteral("status"));
    EXPECT_EQ(body.statusText(), QStringLiteral("loading your music…"));
    missing.load(true);
    ASSERT_TRUE(testing::spinUntil([&] { return missing.status().isFailed(); }));
    EXPECT_EQ(body.statusText(), QStringLiteral("can't read your music library"));
    Device ready(controller, false);
    // The same body is handed a device whose library is ready and must leave the status for the
    // songs without being made anew.
    body.setDevice(&ready);
    EXPECT_EQ(body.body(), QStringLiteral("songs"));
    body.setPivot(QStringLiteral("genres"));
    EXPECT_EQ(body.body(), QStringLiteral("names"));
}

} // namespace
} // namespace kelo

int main(int argc, char** argv) {
    // The platform is read when QGuiApplication is constructed, so it must be set before;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to come before the first window is made. The software renderer draws without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
