/*
 * Runs LibraryStore against real audio files in a temporary folder, with a clock that the tests
 * move by hand. A reading starts with load() and ends later, so tests must let events run before
 * they look at the catalog, status or artwork. The base fixture builds the music folder and counts
 * signals; the artwork fixture adds pictures and finishes one reading first, since pictures are
 * found through the items of a reading. Song ids come from the file path, so tests compute them
 * from it.
 */
#include "app/library/library_store.h"
#include "core/format.h"
#include "platform/library/library_fixture.h"
#include "platform/library/persistent_id.h"
#include "support/deep_folders.h"
#include "support/event_loop.h"
#include "support/manual_clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kelo {
namespace {

using testing::AudioFormat;

QCoreApplication& app() {
    return testing::application();
}

template <typename Predicate> bool waitFor(Predicate done) {
    return testing::spinUntil(done);
}

std::vector<std::string> titles(TrackList tracks) {
    std::vector<std::string> out;
    for (const Track& track : tracks)
        out.push_back(track.title());
    return out;
}

testing::TagValues tags(const char* title, const char* artist, const char* album, const char* genre,
                        const char* track) {
    testing::TagValues values;
    values.title = QString::fromUtf8(title);
    values.artist = QString::fromUtf8(artist);
    values.album = QString::fromUtf8(album);
    values.genre = QString::fromUtf8(genre);
    values.track = QString::fromUtf8(track);
    return values;
}

class LibraryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        root = base.filePath(QStringLiteral("Music"));
        outside = base.filePath(QStringLiteral("elsewhere/Guest.ogg"));
        // Track 2 is written before track 1, so the order First, Second expected later cannot come
        // from the order of creation.
        song(QStringLiteral("Orvo/Alpha/02.flac"), AudioFormat::Flac,
             tags("Second", "ORVO", "Alpha", "Rock", "2/9"));
        song(QStringLiteral("Orvo/Alpha/01.mp3"), AudioFormat::Mp3,
             tags("First", "ORVO", "Alpha", "Rock", "1/9"));
        // This song has no tags: its title falls back to the file name, and its artist to Unknown
        // Artist rather than to the folder's name.
        song(QStringLiteral("The Lanterns/untitled.wav"), AudioFormat::Wav, {});
        ASSERT_TRUE(testing::makeAudio(outside, AudioFormat::Ogg));
        ASSERT_TRUE(testing::writeTags(outside, tags("Guest", "Visitor", "Away", "Jazz", "")));
        // One song inside the music folder, one outside it and one that does not exist, so a
        // single playlist covers the three ways an entry can turn out.
        ASSERT_TRUE(
            testing::writeFile(root + QStringLiteral("/Road Trip.m3u"),
                               "Orvo/Alpha/02.flac\n" + outside.toUtf8() + "\nmissing.mp3\n"));
        ASSERT_TRUE(
            testing::writeFile(root + QStringLiteral("/.hidden.m3u"), "Orvo/Alpha/01.mp3\n"));
        ASSERT_TRUE(testing::writeFile(root + QStringLiteral("/Nothing.m3u8"), "missing.mp3\n"));
        store = std::make_unique<LibraryStore>(
            root, base.filePath(QStringLiteral("cache/library.sqlite")),
            base.filePath(QStringLiteral("playlists")), clock);
        // Connected without a context object, the lambda runs in whichever thread emits, so
        // offThread counts catalog signals sent from a thread other than the application's.
        QObject::connect(store.get(), &LibraryStore::catalogChanged, [this] {
            ++catalogChanges;
            if (QThread::currentThread() != app().thread()) ++offThread;
        });
        QObject::connect(store.get(), &LibraryStore::statusChanged, [this] { ++statusChanges; });
    }

    void song(const QString& relative, AudioFormat format, const testing::TagValues& values) {
        const QString path = root + u'/' + relative;
        ASSERT_TRUE(testing::makeAudio(path, format));
        // An empty title leaves the file without tags, and the other values are then ignored.
        if (!values.title.isEmpty()) {
            ASSERT_TRUE(testing::writeTags(path, values));
        }
    }

    // Returns false when load() dropped the request or the wait ran out. It relies on load()
    // returning before the reading ends, which AReadingThatFailsAtOnceStillEndsLater checks.
    bool loadAndWait(bool force) {
        store->load(force);
        if (!store->isLoading()) return false;
        return waitFor([&] { return !store->isLoading(); });
    }

    // The id depends on the full path, root included, so the same file under another folder has
    // another id.
    QString idOf(const QString& relative) const {
        return QString::fromStdString(PersistentID::ofPath(root + u'/' + relative));
    }

    // Members are destroyed in reverse order: the store goes before the clock it was given and
    // before the folder it reads.
    QTemporaryDir base;
    QString root, outside;
    testing::ManualClock clock;
    std::unique_ptr<LibraryStore> store;
    int catalogChanges = 0, statusChanges = 0, offThread = 0;
};

TEST_F(LibraryStoreTest, ReadsTheFolderIntoACatalog) {
    EXPECT_EQ(store->status(), LibraryStatus::loading());
    EXPECT_EQ(store->catalog(), Catalog::empty());
    ASSERT_TRUE(loadAndWait(true));
    EXPECT_EQ(store->status(), LibraryStatus::ready());
    EXPECT_EQ(catalogChanges, 1);
    EXPECT_EQ(statusChanges, 1);
    EXPECT_EQ(offThread, 0);

    const Catalog& catalog = *store->catalog();
    EXPECT_EQ(titles(catalog.libraryTracks()),
              (std::vector<std::string>{"First", "Second", "untitled"}));
    // ORVO stands once for two songs. The guest's artist is missing here, and its genre below,
    // because both lists come from songs in the library.
    EXPECT_EQ(catalog.artists(), (std::vector<std::string>{"ORVO", "Unknown Artist"}));
    EXPECT_EQ(catalog.genres(), std::vector<std::string>{"Rock"});
    ASSERT_EQ(catalog.allAlbums().size(), 2u);
    EXPECT_EQ(titles(catalog.tracksForAlbum(AlbumKey("ORVO", "Alpha"))),
              (std::vector<std::string>{"First", "Second"}));
    // The guest song is reached only through a playlist: a song, but not in the library.
    const Track* guest = catalog.track(PersistentID::ofPath(outside));
    ASSERT_NE(guest, nullptr);
    EXPECT_FALSE(guest->inLibrary());
    EXPECT_EQ(guest->genre(), "Jazz");
    ASSERT_EQ(catalog.playlists().size(), 2u) << "the hidden playlist is left out";
    EXPECT_EQ(catalog.playlists()[0].name(), "Nothing");
    EXPECT_TRUE(catalog.tracksForPlaylist(catalog.playlists()[0].id()).empty());
    EXPECT_EQ(catalog.playlists()[1].name(), "Road Trip");
    // The missing file keeps its id in the list, so three ids lead to two tracks. In the same way,
    // the playlist Nothing is listed although it leads to none.
    EXPECT_EQ(catalog.playlists()[1].trackIDs().size(), 3u);
    EXPECT_EQ(titles(catalog.tracksForPlaylist(catalog.playlists()[1].id())),
              (std::vector<std::string>{"Second", "Guest"}));
}

// Every signal of a finished reading sees the whole outcome: catalog, item handles (artwork),
// status and loading flag, whichever signal comes first.
TEST_F(LibraryStoreTest, ObserversSeeTheWholeOutcomeOfAReading) {
    testing::TagValues art = tags("Art", "A", "B", "", "");
    art.frontCover = testing::makeJpeg(8, 8, Qt::red, Qt::red);
    song(QStringLiteral("Art/art.flac"), AudioFormat::Flac, art);
    const QString artID = idOf(QStringLiteral("Art/art.flac"));
    QStringList seen;
    // Reads everything back from inside the signal handler, so a store that updated its fields one
    // by one between signals would record a line with old and new values mixed.
    const auto observe = [&](const char* signal) {
        seen << QStringLiteral("%1: songs=%2 status=%3 loading=%4 artwork=%5")
                    .arg(QLatin1String(signal))
                    .arg(store->catalog()->libraryTracks().size())
                    .arg(int(store->status().kind()))
                    .arg(store->isLoading())
                    .arg(!store->artwork(artID).isNull());
    };
    QObject::connect(store.get(), &LibraryStore::catalogChanged, [&] { observe("catalog"); });
    QObject::connect(store.get(), &LibraryStore::statusChanged, [&] { observe("status"); });
    QObject::connect(store.get(), &LibraryStore::loadingChanged, [&] {
        // Passes over a change that starts a reading, so the line recorded is the one for its end.
        if (!store->isLoading()) observe("loading");
    });
    ASSERT_TRUE(loadAndWait(true));
    const int ready = int(LibraryStatus::Kind::Ready);
    // Four songs: three from the fixture and the one added here. The list also fixes the order of
    // the signals: catalog, status, loading.
    EXPECT_EQ(
        seen,
        (QStringList{QStringLiteral("catalog: songs=4 status=%1 loading=0 artwork=1").arg(ready),
                     QStringLiteral("status: songs=4 status=%1 loading=0 artwork=1").arg(ready),
                     QStringLiteral("loading: songs=4 status=%1 loading=0 artwork=1").arg(ready)}))
        << seen.join(u'\n').toStdString();

    // The same facts as properties with change signals.
    const QMetaObject& meta = *store->metaObject();
    for (const auto& [name, signal] :
         {std::pair{"catalog", "catalogChanged"}, std::pair{"status", "statusChanged"},
          std::pair{"loading", "loadingChanged"}}) {
        // An unknown name gives index -1 and an invalid property, which the next line catches
        // before the signal is read.
        const QMetaProperty property = meta.property(meta.indexOfProperty(name));
        ASSERT_TRUE(property.isValid()) << name;
        EXPECT_TRUE(property.hasNotifySignal()) << name;
        EXPECT_EQ(property.notifySignal().name(), QByteArray(signal)) << name;
    }
    EXPECT_EQ(store->property("status").value<LibraryStatus>(), LibraryStatus::ready());
    EXPECT_EQ(store->property("catalog").value<std::shared_ptr<const Catalog>>(), store->catalog());
    EXPECT_EQ(store->property("loading"), QVariant(false));
}

// Linux names are bytes: a song in a folder whose names are not UTF-8 is in the catalog under
// the hash of its path's bytes, and its name and its playlist's name show replacement characters.
TEST_F(LibraryStoreTest, NamesThatAreNotUtf8AreSongsShownWithReplacementCharacters) {
    // The byte 0xE9 before an ASCII character or at the end of a name is not valid UTF-8, and a
    // QString would not carry it unchanged to the file system. The paths are therefore built as
    // bytes and the folder is made with mkdir().
    const QByteArray folder = QFile::encodeName(root) + "/\xe9t\xe9";
    const QByteArray song = folder + "/caf\xe9.wav";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const testing::RemovedTree removed(folder); // QTemporaryDir cannot remove it
    // The helpers take QString paths, so both files are made under plain names and then renamed to
    // the raw bytes.
    const QString made = base.filePath(QStringLiteral("made.wav"));
    ASSERT_TRUE(testing::makeAudio(made, AudioFormat::Wav));
    ASSERT_EQ(std::rename(QFile::encodeName(made).constData(), song.constData()), 0);
    // The playlist names the song by the same raw bytes, so the entry must be matched without
    // turning them into text first.
    ASSERT_TRUE(testing::writeFile(base.filePath(QStringLiteral("made.m3u8")),
                                   "\xe9t\xe9/caf\xe9.wav\nOrvo/Alpha/01.mp3\n"));
    ASSERT_EQ(std::rename(QFile::encodeName(base.filePath(QStringLiteral("made.m3u8"))).constData(),
                          (QFile::encodeName(root) + "/mix \xff.m3u8").constData()),
              0);
    const testing::RemovedTree removedPlaylist(QFile::encodeName(root) + "/mix \xff.m3u8");
    ASSERT_TRUE(loadAndWait(true));
    ASSERT_EQ(store->status(), LibraryStatus::ready());

    const Catalog& catalog = *store->catalog();
    // The hash covers the whole path as bytes. Hashing the shown text instead would give one id to
    // names that differ just in their invalid bytes.
    const std::string id =
        Format::hexID(PersistentID::fnv1a64(std::string_view(song.constData(), song.size())));
    const Track* track = catalog.track(id);
    ASSERT_NE(track, nullptr);
    // The invalid byte shows as U+FFFD, which is ef bf bd in UTF-8.
    EXPECT_EQ(track->title(), "caf\xef\xbf\xbd");
    EXPECT_TRUE(track->inLibrary());
    EXPECT_GT(track->duration(), 0.0);
    const PlaylistInfo* mix = nullptr;
    for (const PlaylistInfo& playlist : catalog.playlists())
        if (playlist.name() == "mix \xef\xbf\xbd") mix = &playlist;
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(titles(catalog.tracksForPlaylist(mix->id())),
              (std::vector<std::string>{"caf\xef\xbf\xbd", "First"}));
}

TEST_F(LibraryStoreTest, ThrottlesUnforcedReadingsForAMinuteAfterTheLastOneEnded) {
    ASSERT_TRUE(loadAndWait(false)) << "the first unforced request always reads";
    clock.advance(std::chrono::seconds(30));
    store->load(false);
    EXPECT_FALSE(store->isLoading());
    clock.advance(std::chrono::seconds(30));
    // Two steps of 30 seconds make exactly 60 since the reading. The limit has to be passed, not
    // reached, so one more millisecond lets the next request through.
    store->load(false);
    EXPECT_FALSE(store->isLoading()) << "exactly 60 seconds is still too soon";
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(loadAndWait(false));
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(loadAndWait(true)) << "a forced request always reads";
    // Three readings ran, and each announced a catalog although the files had not changed.
    EXPECT_EQ(catalogChanges, 3);
    EXPECT_EQ(statusChanges, 1) << "ready stays ready";
}

TEST_F(LibraryStoreTest, RequestsDuringAReadingAreDropped) {
    store->load(true);
    ASSERT_TRUE(store->isLoading());
    store->load(true);
    store->load(false);
    ASSERT_TRUE(waitFor([&] { return !store->isLoading(); }));
    // Give a queued second reading every chance to show itself.
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    EXPECT_FALSE(store->isLoading());
    EXPECT_EQ(catalogChanges, 1);
}

TEST_F(LibraryStoreTest, AReadingThatFailsAtOnceStillEndsLater) {
    LibraryStore missing(base.filePath(QStringLiteral("no such folder")), QString(),
                         base.filePath(QStringLiteral("playlists")), clock);
    int statuses = 0;
    QObject::connect(&missing, &LibraryStore::statusChanged, [&] { ++statuses; });
    // With no folder to read, the work can be over almost at once. Many rounds give the race a
    // chance to show if a reading could end before load() returns.
    for (int i = 0; i < 200; ++i) {
        missing.load(true);
        ASSERT_TRUE(missing.isLoading()) << "load() does not finish a reading itself, round " << i;
        ASSERT_TRUE(waitFor([&] { return !missing.isLoading(); }));
    }
    // The first failure changes the status; the same failure again is not announced.
    EXPECT_EQ(statuses, 1);
}

TEST_F(LibraryStoreTest, GoesAwayDuringAReading) {
    store->load(true);
    ASSERT_TRUE(store->isLoading());
    // The store is destroyed with a reading under way. Its result must not be announced, and the
    // event rounds below give it time to arrive.
    store.reset();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(catalogChanges, 0);
}

TEST_F(LibraryStoreTest, FailedReadingsKeepThePreviousCatalog) {
    // Renaming the music folder makes a reading fail, and renaming it back restores the same paths
    // and so the same ids.
    const QString away = base.filePath(QStringLiteral("moved away"));
    ASSERT_TRUE(QDir().rename(root, away));
    ASSERT_TRUE(loadAndWait(true));
    ASSERT_TRUE(store->status().isFailed());
    EXPECT_TRUE(store->status().message().contains(root))
        << store->status().message().toStdString();
    EXPECT_EQ(store->catalog(), Catalog::empty());
    EXPECT_EQ(catalogChanges, 0);
    // The time counts from the failure: 59 seconds are refused, and 59 + 2 = 61 are enough.
    clock.advance(std::chrono::seconds(59));
    store->load(false);
    EXPECT_FALSE(store->isLoading()) << "no unforced retry within a minute of the failure";

    clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(QDir().rename(away, root));
    ASSERT_TRUE(loadAndWait(false)) << "a failed reading counts for the throttle like any other";
    EXPECT_EQ(store->status(), LibraryStatus::ready());
    const auto good = store->catalog();
    const QString id = idOf(QStringLiteral("Orvo/Alpha/01.mp3"));

    ASSERT_TRUE(QDir().rename(root, away));
    ASSERT_TRUE(loadAndWait(true));
    EXPECT_TRUE(store->status().isFailed());
    EXPECT_EQ(store->catalog(), good);
    // The three changes are failed, ready and failed again.
    EXPECT_EQ(statusChanges, 3);
    // The item handles of the good reading still serve requests.
    ASSERT_TRUE(QDir().rename(away, root));
    bool done = false;
    // This song has no picture, so the callback has to come for a null image too.
    store->thumbnail(id, 24, store.get(), [&](const QImage&) { done = true; });
    EXPECT_TRUE(waitFor([&] { return done; }));
}

class LibraryArtworkTest : public LibraryStoreTest {
protected:
    void SetUp() override {
        LibraryStoreTest::SetUp();
        // Stored 200 × 100, left red and right blue, tagged "rotate 90° clockwise": upright it
        // is 100 × 200 with red on top.
        testing::TagValues portrait = tags("Portrait", "A", "B", "", "");
        portrait.frontCover = testing::makeJpeg(200, 100, Qt::red, Qt::blue, 6);
        song(QStringLiteral("Art/portrait.flac"), AudioFormat::Flac, portrait);
        testing::TagValues broken = tags("Broken art", "A", "B", "", "");
        broken.frontCover = "this is not a picture";
        song(QStringLiteral("Art/broken.mp3"), AudioFormat::Mp3, broken);
        // Artwork is looked up through the items of a finished reading, so this has to come after
        // the files are written and before a test body runs.
        ASSERT_TRUE(loadAndWait(true));
        portraitID = idOf(QStringLiteral("Art/portrait.flac"));
        brokenID = idOf(QStringLiteral("Art/broken.mp3"));
        plainID = idOf(QStringLiteral("Orvo/Alpha/01.mp3"));
    }

    QImage thumbnailNow(const QString& id, int size) {
        QFuture<QImage> future = store->thumbnail(id, size);
        EXPECT_TRUE(waitFor([&] { return future.isFinished(); }));
        // A finished future may hold no result, and result() must not be called on one without.
        // Callers get a null image instead.
        return future.isValid() && future.resultCount() ? future.result() : QImage();
    }

    static void expectUpright(const QImage& image) {
        ASSERT_FALSE(image.isNull());
        EXPECT_LT(image.width(), image.height());
        // The samples lie a fifth and four fifths of the way down, clear of the seam between the
        // colours: rows 4 and 19 at a height of 24. The loose limits below allow for JPEG loss and
        // scaling.
        const QColor top = image.pixelColor(image.width() / 2, image.height() / 5);
        const QColor bottom = image.pixelColor(image.width() / 2, image.height() * 4 / 5);
        EXPECT_GT(top.red(), 200);
        EXPECT_LT(top.blue(), 80);
        EXPECT_GT(bottom.blue(), 200);
        EXPECT_LT(bottom.red(), 80);
    }

    QString portraitID, brokenID, plainID;
};

TEST_F(LibraryArtworkTest, FullArtworkIsUprightAndCached) {
    const QImage art = store->artwork(portraitID);
    EXPECT_EQ(art.size(), QSize(100, 200));
    expectUpright(art);
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/Art/portrait.flac")));
    EXPECT_EQ(store->artwork(portraitID), art) << "served from the cache";

    // Four ways to get a null image: a song without a picture, one whose picture cannot be
    // decoded, an unknown id, and a guest song without a picture.
    EXPECT_TRUE(store->artwork(plainID).isNull());
    EXPECT_TRUE(store->artwork(brokenID).isNull());
    EXPECT_TRUE(store->artwork(QStringLiteral("0123456789ABCDEF")).isNull());
    EXPECT_TRUE(store->artwork(QString::fromStdString(PersistentID::ofPath(outside))).isNull());
}

TEST_F(LibraryArtworkTest, ThumbnailsArriveOnTheUIThreadAndAreCachedPerSize) {
    EXPECT_EQ(LibraryStore::thumbnailKey(portraitID, 24), portraitID + QStringLiteral("@24"));
    EXPECT_TRUE(store->cachedThumbnail(portraitID, 24).isNull());

    QImage small;
    QThread* thread = nullptr;
    store->thumbnail(portraitID, 24, store.get(), [&](const QImage& image) {
        small = image;
        thread = QThread::currentThread();
    });
    // Waits for the thread pointer, which the callback sets last, because the image could be null
    // even after the call.
    ASSERT_TRUE(waitFor([&] { return thread != nullptr; }));
    EXPECT_EQ(thread, app().thread());
    // Fitted into a square of 24 with its shape kept: 100 × 200 becomes 12 × 24.
    EXPECT_EQ(small.size(), QSize(12, 24));
    expectUpright(small);
    EXPECT_EQ(store->cachedThumbnail(portraitID, 24), small);
    EXPECT_TRUE(store->cachedThumbnail(portraitID, 240).isNull()) << "one entry per size";

    const QImage large = thumbnailNow(portraitID, 240);
    // Filling a square of 240 would need 120 × 240, so the picture keeps its own size, yet it is
    // cached under 240.
    EXPECT_EQ(large.size(), QSize(100, 200)) << "a small picture is not enlarged";
    expectUpright(large);
    EXPECT_EQ(store->cachedThumbnail(portraitID, 24), small);
    EXPECT_EQ(store->cachedThumbnail(portraitID, 240), large);

    // With the file gone, only the cache can answer.
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/Art/portrait.flac")));
    QFuture<QImage> again = store->thumbnail(portraitID, 24);
    EXPECT_TRUE(again.isFinished()) << "a cached thumbnail does not touch the queue";
    EXPECT_EQ(again.result(), small);
    // Size 100 was not asked for before, so it needs the file, and the failed attempt leaves no
    // cache entry.
    EXPECT_TRUE(thumbnailNow(portraitID, 100).isNull());
    EXPECT_TRUE(store->cachedThumbnail(portraitID, 100).isNull());
}

TEST_F(LibraryArtworkTest, NothingToShowCachesNothing) {
    for (const QString& id : {plainID, brokenID, QStringLiteral("0123456789ABCDEF")}) {
        EXPECT_TRUE(thumbnailNow(id, 24).isNull()) << id.toStdString();
        EXPECT_TRUE(store->cachedThumbnail(id, 24).isNull()) << id.toStdString();
    }
    // A size of 0 gives a null image even where the picture is good.
    EXPECT_TRUE(thumbnailNow(portraitID, 0).isNull());

    // A callback whose context is gone is not called. (A decode that is over before thumbnail()
    // returns calls it at once, while the context still lives.)
    bool called = false;
    bool contextGone = false;
    auto context = std::make_unique<QObject>();
    // Stores contextGone rather than true, so an early call made while the context is alive leaves
    // `called` false and does not fail the test.
    store->thumbnail(portraitID, 32, context.get(), [&](const QImage&) { called = contextGone; });
    context.reset();
    contextGone = true;
    // Size 33 has not been cached, so this request needs a decode of its own, and waiting for it
    // gives the one for size 32 time to finish.
    QFuture<QImage> probe = store->thumbnail(portraitID, 33);
    ASSERT_TRUE(waitFor([&] { return probe.isFinished(); }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace kelo
