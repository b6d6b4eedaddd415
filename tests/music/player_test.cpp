// kelo-music driven over a private session bus as an MPRIS2 client drives it.
#include "music_fixture.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <cstdio>
#include <gtest/gtest.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/xiphcomment.h>
#include <unistd.h>

namespace kelo::test {
namespace {

using P = MusicProcess;

// The PNG signature followed by 200 filler bytes, 208 in all. The explicit length 8 fixes how much
// of the literal is taken. The tests compare these bytes as a whole and do not decode them, so the
// lack of real image data does not matter.
const QByteArray kPicture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'k');

// Writes one fixed set of tags plus a front cover into an existing FLAC file; the title alone
// varies, so tests with several files can tell them apart while still expecting the same artist.
// The ASSERT macros return from this helper, not from the calling test, which goes on after a
// failure here. Call it before the file is opened in the player.
void tagFlac(const QString& path, const char* title = "Blue Hour") {
    TagLib::FLAC::File file(QFile::encodeName(path).constData());
    ASSERT_TRUE(file.isValid());
    // Passing true creates the comment block when the file has none, so the pointer can be used
    // without a null check. The block belongs to the file object and must not be deleted here.
    TagLib::Ogg::XiphComment* tag = file.xiphComment(true);
    tag->setTitle(title);
    tag->setArtist("Ada Lane");
    tag->setAlbum("Night Tram");
    tag->setGenre("Jazz");
    tag->addField("ALBUMARTIST", "The Lanes");
    // The number is written together with a total so that the player has to split it: "3/12" must
    // come out as the integer 3 in xesam:trackNumber.
    tag->addField("TRACKNUMBER", "3/12");
    tag->addField("DISCNUMBER", "2");
    // Allocated with new and not deleted here, because addPicture() hands ownership to the FLAC
    // file object.
    auto* picture = new TagLib::FLAC::Picture;
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setMimeType("image/png");
    picture->setData(TagLib::ByteVector(kPicture.constData(), uint(kPicture.size())));
    file.addPicture(picture);
    // Until save() runs, the tags and the picture exist in memory only and the player would find
    // an untagged file.
    ASSERT_TRUE(file.save());
}

// Writes the entries one per line, with no line break after the last, and hands the path back so
// that the call can be nested in another. Entries go in as given, so relative ones are left for
// the player to resolve. EXPECT is used because ASSERT needs a function returning void. The file
// is closed, and so flushed, when QFile goes out of scope.
QString writePlaylist(const QString& path, const QStringList& lines) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join('\n').toUtf8());
    return path;
}

class PlayerTest : public ::testing::Test, public MusicTest {
protected:
    // Google Test builds a new fixture object for each test, so each starts with its own player
    // process and an empty signal record. If the start fails, the fatal assertion keeps the test
    // body from running against a player that is not there.
    void SetUp() override {
        music = std::make_unique<MusicProcess>(home());
        ASSERT_TRUE(music->start());
    }
    // Waits until the player shows `title` as current and reports `status`.
    bool waitForTrack(const QString& title, const QString& status = "Playing", int ms = 15000) {
        // Title and status have to match within the same poll. With status "Playing", a track that
        // is already current but still paused or stopped keeps the wait going until the timeout in
        // milliseconds.
        return waitFor([&] { return music->currentTitle() == title && music->status() == status; },
                       ms);
    }
    // Covers the whole record as it stands, so a test that wants the effect of a single call
    // clears the signals first.
    std::vector<QVariant> statusChanges() const { return statuses(playerChanges()); }
    static std::vector<QVariant> statuses(const std::vector<MusicProcess::Changed>& changes) {
        // Changes that do not carry PlaybackStatus are passed over: a volume change between
        // "Paused" and "Playing" leaves a list of just those two. Repeated values are kept, which
        // is how a status announced twice shows up.
        std::vector<QVariant> list;
        for (const auto& c : changes)
            if (c.values.contains("PlaybackStatus"))
                list.push_back(c.values.value("PlaybackStatus"));
        return list;
    }
    // Every Player change the player announced, in order, for tracks too short to be sure of
    // catching by polling on a slow machine. `from` skips the first ones.
    std::vector<MusicProcess::Changed> playerChanges(std::size_t from = 0) const {
        // The index counts entries of the unfiltered record, including those of other interfaces,
        // so it must be taken from music->changes.size() and not from the size of an earlier
        // result. With 7 recorded changes and from = 5, entries 5 and 6 are looked at; an index at
        // or past the end gives an empty list.
        std::vector<MusicProcess::Changed> list;
        for (std::size_t i = from; i < music->changes.size(); ++i)
            if (music->changes[i].interface == P::kPlayer) list.push_back(music->changes[i]);
        return list;
    }
    // The titles of the announced Metadata ("" for none), in order.
    static QStringList titles(const std::vector<MusicProcess::Changed>& changes) {
        // The result has one element per announced Metadata, so its size counts the announcements.
        // The nested map arrives still packed as a D-Bus argument, hence the qdbus_cast before the
        // title can be looked up.
        QStringList list;
        for (const auto& c : changes)
            if (c.values.contains("Metadata"))
                list << qdbus_cast<QVariantMap>(c.values.value("Metadata"))
                            .value("xesam:title")
                            .toString();
        return list;
    }
    // The changes up to and including the one that announced `title`; empty until it is.
    static std::vector<MusicProcess::Changed>
    untilTitle(const std::vector<MusicProcess::Changed>& changes, const QString& title) {
        // Each change is turned into a list of its own, so one without Metadata gives an empty
        // list and cannot match. A hit at index 2 returns the first three changes, the matching
        // one included. If a title is announced several times, the first time counts.
        for (std::size_t i = 0; i < changes.size(); ++i)
            if (titles({changes[i]}) == QStringList{title})
                return {changes.begin(), changes.begin() + std::ptrdiff_t(i) + 1};
        return {};
    }
    // The values as last announced in `changes`.
    static QVariantMap announcedState(const std::vector<MusicProcess::Changed>& changes) {
        // Replays the changes in order, a later value replacing an earlier one: "Playing" followed
        // by "Stopped" leaves "Stopped". Properties that were not announced are missing from the
        // map instead of holding a default.
        QVariantMap state;
        for (const auto& c : changes)
            state.insert(c.values);
        return state;
    }
    // Takes the id from the last Metadata in the list. To get the id of a particular track, cut
    // the list with untilTitle() first. Without any Metadata, or with an empty one, the path is
    // empty.
    static QString announcedTrackId(const std::vector<MusicProcess::Changed>& changes) {
        return qdbus_cast<QVariantMap>(announcedState(changes).value("Metadata"))
            .value("mpris:trackid")
            .value<QDBusObjectPath>()
            .path();
    }
    // Succeeds once the title is anywhere in the record from that index on, even if the track has
    // ended since. It therefore does not say that the track is current; waitForTrack() does that.
    bool waitForAnnounced(const QString& title, std::size_t from = 0, int ms = 15000) {
        return waitFor([&] { return titles(playerChanges(from)).contains(title); }, ms);
    }
    // Returns the object paths in the order of the player's list, so ids.at(0) is the first entry.
    // The array of paths comes out of the variant as a raw D-Bus argument and is unpacked in a
    // second step.
    QStringList tracks() {
        QStringList ids;
        const QDBusArgument arg = music->get(P::kTrackList, "Tracks").value<QDBusArgument>();
        for (const QDBusObjectPath& p : qdbus_cast<QList<QDBusObjectPath>>(arg))
            ids << p.path();
        return ids;
    }

    // Being a member of the derived class, it is destroyed before the MusicTest base, so whatever
    // that base holds outlives the process object.
    std::unique_ptr<MusicProcess> music;
};

TEST_F(PlayerTest, RootInterfaceDescribesThePlayer) {
    const QVariantMap root = music->getAll(P::kRoot);
    EXPECT_EQ(root.value("Identity").toString(), "Kelo Music");
    EXPECT_EQ(root.value("DesktopEntry").toString(), "kelo-hd");
    EXPECT_EQ(root.value("CanQuit"), QVariant(true));
    EXPECT_EQ(root.value("CanRaise"), QVariant(false));
    EXPECT_EQ(root.value("HasTrackList"), QVariant(true));
    EXPECT_EQ(root.value("SupportedUriSchemes").toStringList(), QStringList{"file"});
    const QStringList mimes = root.value("SupportedMimeTypes").toStringList();
    // Checks that these types are among those listed, not that the list ends there, so support for
    // more formats can be added without touching the test.
    for (const char* mime : {"audio/mpeg", "audio/flac", "audio/ogg", "audio/x-wav"})
        EXPECT_TRUE(mimes.contains(mime)) << mime;
    // CanRaise is false, yet the method still has to answer with a normal reply instead of an
    // error.
    EXPECT_EQ(music->call(P::kRoot, "Raise").type(), QDBusMessage::ReplyMessage);
}

// No file is opened in this test, so these are the values a client finds right after the start.
TEST_F(PlayerTest, IdlePlayerReportsEveryPropertyWithItsType) {
    const QVariantMap player = music->getAll(P::kPlayer);
    struct Expect {
        const char* name;
        // The type is compared apart from the value because QVariant compares numbers across
        // types: an int 0 equals a qlonglong 0, so the value check alone would let a wrong D-Bus
        // type through.
        QMetaType type;
        QVariant value;
    } expected[] = {
        {"PlaybackStatus", QMetaType::fromType<QString>(), "Stopped"},
        {"LoopStatus", QMetaType::fromType<QString>(), "None"},
        {"Rate", QMetaType::fromType<double>(), 1.0},
        {"MinimumRate", QMetaType::fromType<double>(), 1.0},
        {"MaximumRate", QMetaType::fromType<double>(), 1.0},
        {"Shuffle", QMetaType::fromType<bool>(), false},
        {"Volume", QMetaType::fromType<double>(), 1.0},
        {"Position", QMetaType::fromType<qlonglong>(), qlonglong(0)},
        {"CanGoNext", QMetaType::fromType<bool>(), false},
        {"CanGoPrevious", QMetaType::fromType<bool>(), false},
        {"CanPlay", QMetaType::fromType<bool>(), false},
        {"CanPause", QMetaType::fromType<bool>(), false},
        {"CanSeek", QMetaType::fromType<bool>(), false},
        {"CanControl", QMetaType::fromType<bool>(), true},
    };
    for (const Expect& e : expected) {
        // Fatal, so that a missing property is named once instead of also failing the type and
        // value checks below.
        ASSERT_TRUE(player.contains(e.name)) << e.name;
        EXPECT_EQ(player.value(e.name).metaType(), e.type) << e.name;
        EXPECT_EQ(player.value(e.name), e.value) << e.name;
    }
    // The table has 14 rows, so the player must report 15 properties. A property added to the
    // interface without a row here makes this fail.
    EXPECT_EQ(player.size(), qsizetype(std::size(expected)) + 1); // and Metadata
    EXPECT_TRUE(music->metadata().isEmpty());
    EXPECT_TRUE(tracks().isEmpty());
    EXPECT_EQ(music->get(P::kTrackList, "CanEditTracks"), QVariant(false));
    // Transport with nothing loaded changes nothing.
    for (const char* method : {"Play", "Pause", "PlayPause", "Stop", "Next", "Previous"})
        EXPECT_EQ(music->call(P::kPlayer, method).type(), QDBusMessage::ReplyMessage) << method;
    EXPECT_EQ(music->status(), "Stopped");
}

TEST_F(PlayerTest, TaggedFileShowsItsMetadataAndArtwork) {
    // Eight seconds leave time for the checks on the running track and give the length compared
    // further down.
    const QString song = makeAudioFile(file("blue.flac"), 8.0, AudioKind::Flac);
    tagFlac(song);
    ASSERT_EQ(music->openFile(song).type(), QDBusMessage::ReplyMessage);
    // The file is called blue.flac, so a title of "Blue Hour" can only come from the tag. Once it
    // shows, the tags have been read and the rest of the metadata can be checked.
    ASSERT_TRUE(waitForTrack("Blue Hour"));

    const QVariantMap meta = music->metadata();
    const QString id = meta.value("mpris:trackid").value<QDBusObjectPath>().path();
    // A path of our own: MPRIS2 keeps /org/mpris to itself.
    EXPECT_TRUE(id.startsWith("/org/kelo/track/")) << id.toStdString();
    EXPECT_EQ(meta.value("xesam:url").toString(), QUrl::fromLocalFile(song).toString());
    EXPECT_EQ(meta.value("xesam:artist").toStringList(), QStringList{"Ada Lane"});
    EXPECT_EQ(meta.value("xesam:albumArtist").toStringList(), QStringList{"The Lanes"});
    EXPECT_EQ(meta.value("xesam:genre").toStringList(), QStringList{"Jazz"});
    EXPECT_EQ(meta.value("xesam:album").toString(), "Night Tram");
    // toInt() would convert a string or a wider integer as well, so the type is checked on its
    // own.
    EXPECT_EQ(meta.value("xesam:trackNumber").metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(meta.value("xesam:trackNumber").toInt(), 3);
    EXPECT_EQ(meta.value("xesam:discNumber").toInt(), 2);
    EXPECT_EQ(meta.value("mpris:length").metaType(), QMetaType::fromType<qlonglong>());
    // MPRIS2 counts time in microseconds: 8 s is 8,000,000, and the tolerance of 50,000 allows 50
    // ms either way.
    EXPECT_NEAR(meta.value("mpris:length").toLongLong(), 8'000'000, 50'000);

    // The embedded picture has to be written out as a file, since a client gets a URL and not the
    // bytes. The test follows that URL, checks that it lies in the cache folder below this test's
    // home, and compares the content with what was embedded.
    const QString art = QUrl(meta.value("mpris:artUrl").toString()).toLocalFile();
    EXPECT_TRUE(art.startsWith(home() + "/xdg_cache_home/kelo/art/")) << art.toStdString();
    QFile artFile(art);
    ASSERT_TRUE(artFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(artFile.readAll(), kPicture);

    // Position is read live from the pipeline.
    const qlonglong first = music->get(P::kPlayer, "Position").toLongLong();
    // Growth is enough here; how far the position gets depends on the speed of the machine.
    EXPECT_TRUE(waitFor([&] { return music->get(P::kPlayer, "Position").toLongLong() > first; }));

    // The same file opened again gets a new id and the picture is not written again.
    const auto written = QFileInfo(art).lastModified();
    ASSERT_EQ(music->openFile(song).type(), QDBusMessage::ReplyMessage);
    // Title and URL are the same as before, so the new track id is what tells that the second
    // opening has taken effect.
    ASSERT_TRUE(waitFor([&] { return music->currentTrackId() != id; }));
    // The tags are read again, on a worker thread, which a loaded machine may hold up.
    EXPECT_TRUE(waitFor([&] {
        return music->metadata().value("mpris:artUrl").toString() ==
               meta.value("mpris:artUrl").toString();
    }));
    // Checked only after the art URL has come back, because before that the second reading might
    // still be about to write. An unchanged modification time shows that the existing file was
    // reused.
    EXPECT_EQ(QFileInfo(art).lastModified(), written);
}

TEST_F(PlayerTest, EachTrackIsAnnouncedOnceWithItsTags) {
    // One second is enough for the first track: the test reads the recorded announcements and does
    // not have to catch it while it plays.
    tagFlac(makeAudioFile(file("blue.flac"), 1.0, AudioKind::Flac), "Blue Hour");
    // Long enough that its end cannot come into the record.
    tagFlac(makeAudioFile(file("red.flac"), 6.0, AudioKind::Flac), "Red Dawn");
    const QString list = writePlaylist(file("colours.m3u"), {"blue.flac", "red.flac"});
    ASSERT_EQ(music->openFile(list).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitForAnnounced("Red Dawn")); // by the gapless hand-over
    EXPECT_EQ(music->status(), "Playing");
    // The condition is never true, so this is a plain wait of 300 ms. A surplus announcement that
    // comes late can still enter the record before it is read.
    waitFor([] { return false; }, 300);
    // Files read for the first time, at the start and at the hand-over: one announcement each,
    // never one with the file name first.
    QStringList announced;
    for (const auto& c : music->changes) {
        // Changes to other interfaces, and Player changes without Metadata such as a new status,
        // do not count as announcing a track.
        if (c.interface != P::kPlayer || !c.values.contains("Metadata")) continue;
        const QVariantMap meta = qdbus_cast<QVariantMap>(c.values.value("Metadata"));
        announced << meta.value("xesam:title").toString();
        // Checking the artist in each announcement makes sure the tags came with it. One sent
        // before the tags were read would lack the artist and would add a title to the list below.
        EXPECT_EQ(meta.value("xesam:artist").toStringList(), QStringList{"Ada Lane"});
    }
    EXPECT_EQ(announced, (QStringList{"Blue Hour", "Red Dawn"}));
}

TEST_F(PlayerTest, NamesThatAreNotUtf8PlayWithTheirExactBytes) {
    // The bytes 0xE9 and 0xFF do not form valid UTF-8 here, so the name cannot pass through a
    // QString unharmed. It is kept as a QByteArray, and the file is created under a plain name and
    // then renamed with the C function.
    const QByteArray name = QFile::encodeName(home()) + "/caf\xe9 \xff.wav";
    ASSERT_EQ(::rename(QFile::encodeName(makeAudioFile(file("plain.wav"), 6.0)).constData(),
                       name.constData()),
              0);
    // Slashes are left out of the encoding so that the path keeps its shape; the other special
    // bytes become escapes, and the name ends as caf%E9%20%FF.wav. The result is pure ASCII, which
    // makes fromLatin1 exact.
    const QString uri = "file://" + QString::fromLatin1(name.toPercentEncoding("/"));
    const QDBusMessage reply = music->call(P::kPlayer, "OpenUri", {uri});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // Each undecodable byte is shown as U+FFFD, written here as its UTF-8 bytes EF BF BD. The
    // title is the file name without its extension, so "caf", a replacement, a space and another
    // replacement are expected.
    ASSERT_TRUE(waitForTrack(QString::fromUtf8("caf\xef\xbf\xbd \xef\xbf\xbd")));
    // The address names the file's own bytes, which the library's identifier is a hash of.
    const QUrl url(music->metadata().value("xesam:url").toString());
    // The path is taken fully encoded and decoded straight to bytes. Going through a decoded
    // QString would replace 0xE9 and 0xFF, and the comparison with the real name would fail.
    EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()), name);
    // The title comes from the name alone; a moving position shows that the file behind it was
    // really opened and plays.
    EXPECT_TRUE(waitFor([&] { return music->get(P::kPlayer, "Position").toLongLong() > 0; }));
    // QTemporaryDir cannot remove a name that is not UTF-8.
    EXPECT_EQ(::unlink(name.constData()), 0);
}

TEST_F(PlayerTest, FolderPictureIsTheArtworkOfFilesWithoutOne) {
    QDir().mkpath(file("album"));
    const QString song = makeAudioFile(file("album/plain.wav"), 6.0);
    // Both pictures are in place before the song is opened, and folder.jpg has to be chosen
    // although front.png was written first. Their bytes are the same, so only the URL tells which
    // one was taken.
    for (const char* name : {"front.png", "folder.jpg"}) {
        QFile picture(file(QString("album/") + name));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write(kPicture);
    }
    ASSERT_EQ(music->openFile(song).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitFor([&] { return music->metadata().contains("mpris:artUrl"); }));
    // The URL names the picture in the album folder itself, unlike an embedded picture, which is
    // written to the cache.
    EXPECT_EQ(music->metadata().value("mpris:artUrl").toString(),
              QUrl::fromLocalFile(file("album/folder.jpg")).toString());
}

TEST_F(PlayerTest, TransportChangesAreAnnouncedOnceEach) {
    // Thirty seconds are far more than the steps below need, so the end of the track does not add
    // a status change of its own. The space in the name also takes the URL through its encoding.
    const QString song = makeAudioFile(file("long tone.wav"), 30.0);
    ASSERT_EQ(music->openFile(song).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitForTrack("long tone"));
    // Opening a file replaces the track list once, and the signal names the track that becomes
    // current.
    EXPECT_EQ(music->replacedCurrent.size(), 1u);
    EXPECT_EQ(music->replacedCurrent.at(0), music->currentTrackId());

    // Each step starts from the status the previous one left, so the order matters: from Playing
    // through Paused, Playing, Paused, Playing and Stopped back to Playing. PlayPause is tried
    // from all three states, and no step repeats the status already in force.
    struct Step {
        const char* method;
        const char* status;
    } steps[] = {{"Pause", "Paused"},      {"Play", "Playing"}, {"PlayPause", "Paused"},
                 {"PlayPause", "Playing"}, {"Stop", "Stopped"}, {"PlayPause", "Playing"}};
    for (const Step& step : steps) {
        // Cleared before the call, so that what is recorded afterwards belongs to this step.
        music->clearSignals();
        ASSERT_EQ(music->call(P::kPlayer, step.method).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(waitFor([&] { return !statusChanges().empty(); })) << step.method;
        waitFor([] { return false; }, 100); // nothing more may follow
        // The whole list is compared, so a second announcement fails the step even if it repeats
        // the right status.
        EXPECT_EQ(statusChanges(), std::vector<QVariant>{QVariant(step.status)}) << step.method;
        EXPECT_EQ(music->status(), step.status) << step.method;
    }

    ASSERT_EQ(music->call(P::kPlayer, "Pause").type(), QDBusMessage::ReplyMessage);
    const qlonglong paused = music->get(P::kPlayer, "Position").toLongLong();
    waitFor([] { return false; }, 200);
    // Compared exactly and without a tolerance: while paused, the position must not move at all.
    EXPECT_EQ(music->get(P::kPlayer, "Position").toLongLong(), paused);
    ASSERT_EQ(music->call(P::kPlayer, "Stop").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(music->get(P::kPlayer, "Position").toLongLong(), 0);
    EXPECT_EQ(music->currentTitle(), "long tone"); // a stopped player keeps its track
}

TEST_F(PlayerTest, VolumeIsClampedAndAnnounced) {
    // Values outside 0 to 1 are brought to the nearer end: 2.0 becomes 1.0 and -1.0 becomes 0.0.
    // Starting from the initial 1.0, each expected value differs from the one before it, so each
    // case is a real change that has to be announced. Keep that in mind when adding or reordering
    // cases.
    struct Case {
        double set;
        double expected;
    } cases[] = {{0.5, 0.5}, {2.0, 1.0}, {-1.0, 0.0}, {0.25, 0.25}};
    for (const Case& c : cases) {
        music->clearSignals();
        ASSERT_EQ(music->set(P::kPlayer, "Volume", c.set).type(), QDBusMessage::ReplyMessage);
        // Read right after the reply without waiting, so the clamped value must be in force by the
        // time the call returns.
        EXPECT_DOUBLE_EQ(music->get(P::kPlayer, "Volume").toDouble(), c.expected) << c.set;
        ASSERT_TRUE(waitFor([&] { return !music->changes.empty(); })) << c.set;
        waitFor([] { return false; }, 50); // one signal per change, nothing after it
        ASSERT_EQ(music->changes.size(), 1u) << c.set;
        EXPECT_EQ(music->changes.front().interface, P::kPlayer);
        // The signal carries the changed property alone, not the whole state of the player.
        EXPECT_EQ(music->changes.front().values.keys(), QStringList{"Volume"});
        EXPECT_DOUBLE_EQ(music->changes.front().values.value("Volume").toDouble(), c.expected);
    }
}

TEST_F(PlayerTest, SeekAndSetPositionMoveWithinTheCurrentTrackOnly) {
    const QString song = makeAudioFile(file("seek.wav"), 8.0);
    ASSERT_EQ(music->openFile(song).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitForTrack("seek"));
    const QDBusObjectPath id(music->currentTrackId());
    // Paused so that the position stays put; otherwise playback would drift away from the expected
    // values between the calls.
    ASSERT_EQ(music->call(P::kPlayer, "Pause").type(), QDBusMessage::ReplyMessage);

    // The cases build on one another. SetPosition goes to 2 s, Seek adds 0.5 s to make 2.5 s, and
    // Seek by -10 s stops at 0 instead of failing. Then come three positions to be ignored: a
    // foreign track id, a negative time, and 60 s in a file of 8 s. The last case shows that a
    // valid request still works after them.
    struct Case {
        const char* method;
        QVariantList args;
        std::optional<qlonglong> seeked; // none: ignored
    } cases[] = {
        {"SetPosition", {QVariant::fromValue(id), qlonglong(2'000'000)}, 2'000'000},
        {"Seek", {qlonglong(500'000)}, 2'500'000},
        {"Seek", {qlonglong(-10'000'000)}, 0},
        {"SetPosition",
         {QVariant::fromValue(QDBusObjectPath("/org/kelo/track/999")), qlonglong(1'000'000)},
         std::nullopt},
        {"SetPosition", {QVariant::fromValue(id), qlonglong(-5)}, std::nullopt},
        {"SetPosition", {QVariant::fromValue(id), qlonglong(60'000'000)}, std::nullopt},
        {"SetPosition", {QVariant::fromValue(id), qlonglong(3'000'000)}, 3'000'000},
    };
    for (const Case& c : cases) {
        music->clearSignals();
        // Taken before the call, because an ignored request has to leave the position exactly
        // here.
        const qlonglong before = music->get(P::kPlayer, "Position").toLongLong();
        ASSERT_EQ(music->call(P::kPlayer, c.method, c.args).type(), QDBusMessage::ReplyMessage);
        if (c.seeked) {
            ASSERT_TRUE(waitFor([&] { return !music->seeks.empty(); })) << c.method;
            ASSERT_EQ(music->seeks.size(), 1u) << c.method;
            EXPECT_NEAR(music->seeks.front(), *c.seeked, 50'000) << c.method;
            // The pipeline may reach the new position a little after the signal, so it is polled
            // until it lies within 50 ms of the target.
            EXPECT_TRUE(waitFor([&] {
                return std::abs(music->get(P::kPlayer, "Position").toLongLong() - *c.seeked) <
                       50'000;
            })) << c.method
                << " to " << *c.seeked;
        } else {
            // The absence of a signal cannot be polled for, so the test gives a wrong one 100 ms
            // to arrive.
            waitFor([] { return false; }, 100);
            EXPECT_TRUE(music->seeks.empty()) << c.method;
            EXPECT_EQ(music->get(P::kPlayer, "Position").toLongLong(), before);
        }
    }
    EXPECT_EQ(music->status(), "Paused");

    // A position asked for while the file still loads holds through the seek that follows it:
    // seeks by 0 all along report it, never the start of the file.
    ASSERT_EQ(music->openFile(song).type(), QDBusMessage::ReplyMessage);
    // Sent without waiting for the track, since the point is to reach the player while the file is
    // still loading.
    ASSERT_EQ(music->call(P::kPlayer, "Pause").type(), QDBusMessage::ReplyMessage);
    // Opening the file again gives it a new id. SetPosition with the earlier one would be ignored
    // as belonging to another track.
    const QDBusObjectPath reopened(music->currentTrackId());
    music->clearSignals();
    ASSERT_EQ(
        music
            ->call(P::kPlayer, "SetPosition", {QVariant::fromValue(reopened), qlonglong(2'000'000)})
            .type(),
        QDBusMessage::ReplyMessage);
    // A seek by 0 is relative to where the player believes it is, so each one reports that belief.
    // If the pending 2 s were forgotten at some moment during loading, one of the hundred would
    // report a position near 0.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(music->call(P::kPlayer, "Seek", {qlonglong(0)}).type(),
                  QDBusMessage::ReplyMessage);
    // One signal for the SetPosition and one for each of the 100 seeks make 101.
    ASSERT_TRUE(waitFor([&] { return music->seeks.size() == 101; }));
    for (qlonglong seeked : music->seeks)
        ASSERT_NEAR(seeked, 2'000'000, 50'000);
}

TEST_F(PlayerTest, PlaylistPlaysGaplesslyToTheEndAndStopsWithNoTrack) {
    makeAudioFile(file("one.wav"), 5.0); // long enough to be looked at while it plays
    makeAudioFile(file("two.flac"), 1.0, AudioKind::Flac);
    makeAudioFile(file("three.ogg"), 1.0, AudioKind::Ogg);
    QDir().mkpath(file("lists"));
    // The playlist lies in a folder of its own, so relative entries have to be resolved against
    // that folder. It mixes the forms an entry can take: a relative path, an absolute path and a
    // file URL, along with # lines, a missing file and a directory.
    const QString list =
        writePlaylist(file("lists/evening.m3u8"),
                      {"#EXTM3U", "../one.wav", "#EXTINF:1,Two", file("two.flac"), "../missing.wav",
                       QUrl::fromLocalFile(file("three.ogg")).toString(), "../lists"});
    ASSERT_EQ(music->call(P::kPlayer, "OpenUri", {QUrl::fromLocalFile(list).toString()}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitForTrack("one"));

    const QStringList ids = tracks();
    // one.wav, two.flac and three.ogg remain. The # lines are not entries, and the missing file
    // and the directory are left out of the list.
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3);
    EXPECT_EQ(music->replacedCurrent, std::vector<QString>{ids.at(0)});
    EXPECT_EQ(music->currentTrackId(), ids.at(0));
    EXPECT_EQ(music->get(P::kPlayer, "CanGoNext"), QVariant(true));
    EXPECT_EQ(music->get(P::kPlayer, "CanGoPrevious"), QVariant(false));

    // Asked for out of list order and with an unknown path in the middle, to show that the reply
    // follows the order of the request and leaves out what it does not know.
    QList<QDBusObjectPath> asked{QDBusObjectPath(ids.at(2)), QDBusObjectPath("/nope"),
                                 QDBusObjectPath(ids.at(1))};
    const QDBusMessage reply =
        music->call(P::kTrackList, "GetTracksMetadata", {QVariant::fromValue(asked)});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The signature is checked because clients unpack the reply by it: an array of
    // string-to-variant maps.
    EXPECT_EQ(reply.signature(), "aa{sv}");
    const auto metas = qdbus_cast<QList<QVariantMap>>(reply.arguments().at(0));
    ASSERT_EQ(metas.size(), 2);
    EXPECT_EQ(metas.at(0).value("xesam:title").toString(), "three");
    EXPECT_EQ(metas.at(0).value("mpris:trackid").value<QDBusObjectPath>().path(), ids.at(2));
    // "two" comes from the file name; the "Two" in the #EXTINF line of the playlist is not used as
    // the title.
    EXPECT_EQ(metas.at(1).value("xesam:title").toString(), "two");
    // Entries not read before are read now and announced when done.
    EXPECT_TRUE(waitFor([&] {
        return std::count(music->metadataChanged.begin(), music->metadataChanged.end(), ids.at(2));
    }));

    // The short ones as announced: no polling could be sure to see them on a slow machine.
    ASSERT_TRUE(waitForAnnounced("three"));
    // Cut at the announcement of "three", because the end of the list soon adds an empty Metadata
    // and a "Stopped" that do not belong to the comparisons below.
    const auto untilThree = untilTitle(playerChanges(), "three");
    EXPECT_EQ(titles(untilThree), (QStringList{"one", "two", "three"}));
    EXPECT_EQ(announcedTrackId(untilThree), ids.at(2));
    // The last value announced by then: "three" is the last entry and the list does not loop.
    EXPECT_EQ(announcedState(untilThree).value("CanGoNext"), QVariant(false));
    // Advancing within the list never passed through a stop.
    EXPECT_EQ(statuses(untilThree), std::vector<QVariant>{QVariant("Playing")});

    ASSERT_TRUE(waitFor([&] { return music->status() == "Stopped"; }));
    // Reaching the end of the list leaves no current track, whereas the Stop method keeps it.
    EXPECT_TRUE(music->metadata().isEmpty());
    EXPECT_EQ(music->get(P::kPlayer, "Position").toLongLong(), 0);
    EXPECT_EQ(tracks(), ids); // the list stays; Play starts it again
    ASSERT_EQ(music->call(P::kPlayer, "Play").type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitForTrack("one"));
    // The same id as at first shows that Play went back to the existing entry and did not build a
    // new list.
    EXPECT_EQ(music->currentTrackId(), ids.at(0));
}

// The tracks last 30 s, so the changes seen here come from the calls and not from a track running
// out.
TEST_F(PlayerTest, NextPreviousAndGoToFollowTheListAndKeepTheState) {
    for (const char* name : {"a", "b", "c"})
        makeAudioFile(file(QString(name) + ".wav"), 30.0);
    const QString list = writePlaylist(file("abc.m3u"), {"a.wav", "b.wav", "c.wav"});
    ASSERT_EQ(music->openFile(list).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitForTrack("a"));
    const QStringList ids = tracks();
    ASSERT_EQ(ids.size(), 3);

    ASSERT_EQ(music->call(P::kPlayer, "Previous").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(music->currentTitle(), "a"); // nothing before the first
    ASSERT_EQ(music->call(P::kPlayer, "Next").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitForTrack("b"));
    ASSERT_EQ(music->call(P::kPlayer, "Pause").type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(music->call(P::kPlayer, "Next").type(), QDBusMessage::ReplyMessage);
    // Changing the track while paused keeps the pause; the new track must not start to play by
    // itself.
    EXPECT_TRUE(waitForTrack("c", "Paused"));
    ASSERT_EQ(music->call(P::kPlayer, "Next").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitForTrack("c", "Paused")); // nothing after the last

    ASSERT_EQ(music->set(P::kPlayer, "LoopStatus", "Playlist").type(), QDBusMessage::ReplyMessage);
    // "c" is the last entry, where CanGoNext would be false without looping. With the playlist
    // looping, Next leads from "c" to "a" and Previous from "a" to "c".
    EXPECT_EQ(music->get(P::kPlayer, "CanGoNext"), QVariant(true));
    ASSERT_EQ(music->call(P::kPlayer, "Next").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitForTrack("a", "Paused"));
    ASSERT_EQ(music->call(P::kPlayer, "Previous").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitForTrack("c", "Paused"));

    // GoTo addresses an entry by its id and reaches "b" directly, again without ending the pause.
    ASSERT_EQ(
        music->call(P::kTrackList, "GoTo", {QVariant::fromValue(QDBusObjectPath(ids[1]))}).type(),
        QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitForTrack("b", "Paused"));
    EXPECT_EQ(music->currentTrackId(), ids[1]);
}

TEST_F(PlayerTest, LoopTrackRepeatsAndLoopPlaylistWraps) {
    makeAudioFile(file("x.wav"), 1.0);
    makeAudioFile(file("y.wav"), 1.0);
    const QString list = writePlaylist(file("xy.m3u"), {"x.wav", "y.wav"});
    // Set while nothing is loaded, so this also shows that the mode outlasts the opening of a
    // list.
    ASSERT_EQ(music->set(P::kPlayer, "LoopStatus", "Track").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(music->get(P::kPlayer, "LoopStatus").toString(), "Track");
    ASSERT_EQ(music->openFile(list).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitForTrack("x"));
    const QString first = music->currentTrackId();
    // Clears what opening the list recorded, so that the first seek found next is the repeat of
    // the track.
    music->clearSignals();
    ASSERT_TRUE(waitFor([&] { return !music->seeks.empty(); })); // the repeat jumps to 0
    EXPECT_EQ(music->seeks.front(), 0);
    EXPECT_EQ(music->currentTrackId(), first);
    EXPECT_EQ(music->status(), "Playing");

    // The one-second tracks as announced, which polling could miss on a slow machine.
    const std::size_t from = music->changes.size();
    ASSERT_EQ(music->set(P::kPlayer, "LoopStatus", "Playlist").type(), QDBusMessage::ReplyMessage);
    // At least two, because the list goes round and may have announced more by the time it is
    // polled. The comparison below takes just the first two.
    ASSERT_TRUE(waitFor([&] { return titles(playerChanges(from)).size() >= 2; }));
    const auto changes = playerChanges(from);
    EXPECT_EQ(titles(changes).mid(0, 2), (QStringList{"y", "x"}));
    // Wrapping round returns to the same entry: "x" carries the id it had at first instead of a
    // new one.
    EXPECT_EQ(announcedTrackId(untilTitle(changes, "x")), first);
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [](const auto& c) {
        return c.values.value("LoopStatus") == QVariant("Playlist");
    }));
}

TEST_F(PlayerTest, ChangesInTheLastSecondTakeTheQueuedNextTrackBack) {
    // With 3 s files the last second begins at 2.0 s. The wait below aims for 2.3 s, which is
    // inside it and leaves 0.7 s to get the pause in.
    makeAudioFile(file("near.wav"), 3.0);
    makeAudioFile(file("next.wav"), 3.0);
    const QString list = writePlaylist(file("pair.m3u"), {"near.wav", "next.wav"});
    // Each case changes what should follow the current track. The first two move back in time,
    // which is announced by a seek at once; the third changes the loop mode, so its seek comes
    // when the track reaches its end.
    struct Case {
        const char* name;
        std::function<QDBusMessage(const QDBusObjectPath&)> change;
        bool repeats; // the track starts again at its end instead of moving on
    } cases[] = {
        {"SetPosition back",
         [&](const QDBusObjectPath& id) {
             return music->call(P::kPlayer, "SetPosition",
                                {QVariant::fromValue(id), qlonglong(1'000'000)});
         },
         false},
        {"Seek back",
         [&](const QDBusObjectPath&) {
             return music->call(P::kPlayer, "Seek", {qlonglong(-1'500'000)});
         },
         false},
        {"LoopStatus Track",
         [&](const QDBusObjectPath&) { return music->set(P::kPlayer, "LoopStatus", "Track"); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Within the last second the next file is already queued for the gapless hand-over. The
        // track waits there paused, with the next file still queued, so that however slowly the
        // calls run it cannot end before the change; one that ended before the pause is tried
        // again.
        QString id;
        for (int attempt = 0; attempt < 5 && id.isEmpty(); ++attempt) {
            // Reset on each attempt, since a loop mode left at "Track" would make the track repeat
            // instead of moving on.
            ASSERT_EQ(music->set(P::kPlayer, "LoopStatus", "None").type(),
                      QDBusMessage::ReplyMessage);
            ASSERT_EQ(music->openFile(list).type(), QDBusMessage::ReplyMessage);
            ASSERT_TRUE(waitForTrack("near"));
            const QString started = music->currentTrackId();
            // Leaves the wait on a change of track as well. If a slow poll misses the time between
            // 2.3 s and the end, the attempt is over at once instead of running into the 20 s
            // limit.
            ASSERT_TRUE(waitFor(
                [&] {
                    return music->get(P::kPlayer, "Position").toLongLong() >= 2'300'000 ||
                           music->currentTrackId() != started;
                },
                20000));
            ASSERT_EQ(music->call(P::kPlayer, "Pause").type(), QDBusMessage::ReplyMessage);
            // When the player has already moved on, id stays empty and the loop tries again with a
            // fresh opening.
            if (music->currentTrackId() == started) id = started;
        }
        ASSERT_FALSE(id.isEmpty()) << "the track always ended before it was paused";
        const qlonglong at = music->get(P::kPlayer, "Position").toLongLong();
        ASSERT_GE(at, 2'300'000);
        music->clearSignals();
        ASSERT_EQ(c.change(QDBusObjectPath(id)).type(), QDBusMessage::ReplyMessage);
        if (c.repeats) {
            // Paused, the track would stay where it is; it has to play its last part for the
            // repeat to happen.
            ASSERT_EQ(music->call(P::kPlayer, "Play").type(), QDBusMessage::ReplyMessage);
            ASSERT_TRUE(waitFor([&] { return !music->seeks.empty(); }));
            EXPECT_EQ(music->seeks.front(), 0);
        } else {
            ASSERT_TRUE(waitFor([&] { return !music->seeks.empty(); }));
            const qlonglong target = music->seeks.front();
            // From a pause at 2.4 s, SetPosition goes to 1.0 s and Seek by -1.5 s to 0.9 s. Both
            // lie above 0.5 s and below 2.4 - 0.5 = 1.9 s, so one pair of limits serves both cases
            // without depending on the exact moment of the pause.
            EXPECT_GT(target, 500'000);
            EXPECT_LT(target, at - 500'000);
            EXPECT_TRUE(waitFor([&] {
                return std::abs(music->get(P::kPlayer, "Position").toLongLong() - target) < 50'000;
            }));
            // Playing on from there, in the same track.
            ASSERT_EQ(music->call(P::kPlayer, "Play").type(), QDBusMessage::ReplyMessage);
            // Moving 0.2 s past the target shows that playback really resumed there and did not
            // just report the new position.
            EXPECT_TRUE(waitFor([&] {
                return music->get(P::kPlayer, "Position").toLongLong() > target + 200'000;
            }));
        }
        // The id tells the entry apart from a second opening of the same file, and with the title
        // it shows that "next" did not take over.
        EXPECT_EQ(music->currentTrackId(), id);
        EXPECT_EQ(music->currentTitle(), "near");
    }
}

TEST_F(PlayerTest, UnplayableNextEntriesAreSkippedWithoutCuttingTheTrack) {
    // Long enough that the entries are spoilt before the next one is queued, about a second
    // before the end, and that "after" still plays when looked at.
    makeAudioFile(file("whole.wav"), 6.0);
    makeAudioFile(file("after.wav"), 4.0);
    // Replaces the content under the same name, so the playlist entry stays the same while what it
    // leads to changes. The file is closed when the lambda returns, so the new content is complete
    // by then.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    struct Case {
        const char* name;
        bool spoilWhilePlaying; // the entries turn unplayable only after OpenUri
    } cases[] = {{"unplayable from the start", false}, {"spoilt while queued", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made again for each case, because the previous one left unusable content under both
        // names.
        makeAudioFile(file("text.flac"), 0.5);
        makeAudioFile(file("empty.mp3"), 0.5);
        if (!c.spoilWhilePlaying) {
            write("text.flac", "just some notes\n");
            write("empty.mp3", "");
        }
        const QString list =
            writePlaylist(file("spoilt.m3u"), {"whole.wav", "text.flac", "empty.mp3", "after.wav"});
        // The same player serves both cases, so the record already holds the first one when the
        // second starts. Counting from here keeps its announcements out.
        const std::size_t from = music->changes.size();
        ASSERT_EQ(music->openFile(list).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(waitForAnnounced("whole", from));
        if (c.spoilWhilePlaying) {
            write("text.flac", "just some notes\n");
            write("empty.mp3", "");
        }
        // What was announced after the first track, which polls only the position to wait for.
        auto followers = [&] {
            // Drops what was announced before "whole" and then "whole" itself, however often it
            // appears: "", "whole", "after" becomes just "after". The wait above has made sure
            // that "whole" is in the list.
            QStringList announced = titles(playerChanges(from));
            announced = announced.mid(announced.indexOf("whole"));
            announced.removeAll("whole");
            return announced;
        };
        // The furthest the first track got before the next one took over.
        qlonglong furthest = 0;
        ASSERT_TRUE(waitFor(
            [&] {
                if (!followers().isEmpty()) return true;
                // Position is read apart from the announcements and may already belong to the next
                // track. Keeping the maximum means that such a small value cannot lower the
                // result.
                furthest = std::max(furthest, music->get(P::kPlayer, "Position").toLongLong());
                return false;
            },
            20000));
        // The track lasts 6 s, so getting beyond 5.5 s shows that it was not cut off when the
        // entries behind it turned out to be unplayable.
        EXPECT_GT(furthest, 5'500'000);
        // The unplayable entries must not be announced at all, not even briefly on the way to
        // "after".
        EXPECT_EQ(followers(), QStringList{"after"});
        EXPECT_EQ(music->currentTitle(), "after");
        EXPECT_EQ(music->status(), "Playing");
    }
}

TEST_F(PlayerTest, ShuffleVisitsEveryEntryOnceAndKeepsTheCurrentOne) {
    QStringList lines;
    for (int i = 0; i < 6; ++i) {
        makeAudioFile(file(QString("s%1.wav").arg(i)), 6.0);
        lines << QString("s%1.wav").arg(i);
    }
    const QString list = writePlaylist(file("six.m3u"), lines);
    ASSERT_EQ(music->openFile(list).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitForTrack("s0"));
    // Paused so that only the calls below change the track, however long the round through the
    // list takes.
    ASSERT_EQ(music->call(P::kPlayer, "Pause").type(), QDBusMessage::ReplyMessage);
    // Moves away from the first entry, so that keeping the current track can be told apart from
    // starting at the top of the list.
    ASSERT_EQ(music->call(P::kPlayer, "Next").type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitForTrack("s1", "Paused"));

    ASSERT_EQ(music->set(P::kPlayer, "Shuffle", true).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(music->get(P::kPlayer, "Shuffle"), QVariant(true));
    EXPECT_EQ(music->currentTitle(), "s1");
    EXPECT_EQ(music->get(P::kPlayer, "CanGoPrevious"), QVariant(false)); // current comes first
    QSet<QString> seen{"s1"};
    // The walk relies on the loop mode being "None", as it is after the start; with a looping
    // playlist CanGoNext would stay true.
    while (music->get(P::kPlayer, "CanGoNext").toBool()) {
        const QString before = music->currentTrackId();
        const QDBusMessage reply = music->call(P::kPlayer, "Next");
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << reply.errorName().toStdString() << ": " << reply.errorMessage().toStdString();
        // Read directly after the reply, so Next has to have switched the track by the time it
        // answers.
        ASSERT_NE(music->currentTrackId(), before);
        seen.insert(music->currentTitle());
        ASSERT_LE(seen.size(), 6);
    }
    // The starting "s1" plus the five others: the shuffled order has to reach all six before
    // CanGoNext turns false.
    EXPECT_EQ(seen.size(), 6);

    const QString current = music->currentTitle();
    ASSERT_EQ(music->set(P::kPlayer, "Shuffle", false).type(), QDBusMessage::ReplyMessage);
    // Turning shuffle off restores the order of the list around the current track, which neither
    // changes nor leaves its pause.
    EXPECT_EQ(music->currentTitle(), current);
    EXPECT_EQ(music->status(), "Paused");
}

TEST_F(PlayerTest, IntrospectionShowsExactlyTheMprisInterfaces) {
    const QDBusMessage reply = music->call("org.freedesktop.DBus.Introspectable", "Introspect");
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    const QString xml = reply.arguments().at(0).toString();
    QXmlStreamReader reader(xml);
    // Each member becomes one string, such as "property Volume d readwrite", so that a changed
    // type or access right shows up as clearly as a missing member.
    QMap<QString, QStringList> members; // interface -> "kind name type access"
    QString interface;
    while (!reader.atEnd()) {
        // End tags and text are passed over. An interface element sets the name under which the
        // members after it are filed; elements of other kinds, such as the arguments of a method,
        // are not recorded.
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const auto attrs = reader.attributes();
        if (reader.name() == u"interface")
            interface = attrs.value("name").toString();
        else if (reader.name() == u"property")
            members[interface] << QString("property %1 %2 %3")
                                      .arg(attrs.value("name"), attrs.value("type"),
                                           attrs.value("access"));
        else if (reader.name() == u"method" || reader.name() == u"signal")
            members[interface] << reader.name().toString() + " " + attrs.value("name").toString();
    }
    // The loop also ends when the XML is malformed, so this separates a complete description from
    // one that broke off halfway.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Described once, though kelo-music answers it itself.
    EXPECT_EQ(
        members.value("org.freedesktop.DBus.Properties"),
        (QStringList{"method Get", "method Set", "method GetAll", "signal PropertiesChanged"}));
    // The lists are compared with their order, so moving a member in the description fails the
    // test just as adding or removing one does.
    EXPECT_EQ(members.value(P::kRoot),
              (QStringList{"method Raise", "method Quit", "property CanQuit b read",
                           "property CanRaise b read", "property HasTrackList b read",
                           "property Identity s read", "property DesktopEntry s read",
                           "property SupportedUriSchemes as read",
                           "property SupportedMimeTypes as read"}));
    EXPECT_EQ(members.value(P::kPlayer), (QStringList{"method Next",
                                                      "method Previous",
                                                      "method Pause",
                                                      "method PlayPause",
                                                      "method Stop",
                                                      "method Play",
                                                      "method Seek",
                                                      "method SetPosition",
                                                      "method OpenUri",
                                                      "signal Seeked",
                                                      "property PlaybackStatus s read",
                                                      "property LoopStatus s readwrite",
                                                      "property Rate d readwrite",
                                                      "property Shuffle b readwrite",
                                                      "property Metadata a{sv} read",
                                                      "property Volume d readwrite",
                                                      "property Position x read",
                                                      "property MinimumRate d read",
                                                      "property MaximumRate d read",
                                                      "property CanGoNext b read",
                                                      "property CanGoPrevious b read",
                                                      "property CanPlay b read",
                                                      "property CanPause b read",
                                                      "property CanSeek b read",
                                                      "property CanControl b read"}));
    // AddTrack and RemoveTrack belong to the interface and stay listed, although CanEditTracks
    // reports false.
    EXPECT_EQ(members.value(P::kTrackList),
              (QStringList{"method GetTracksMetadata", "method AddTrack", "method RemoveTrack",
                           "method GoTo", "signal TrackListReplaced", "signal TrackAdded",
                           "signal TrackRemoved", "signal TrackMetadataChanged",
                           "property Tracks ao read", "property CanEditTracks b read"}));
}

} // namespace
} // namespace kelo::test
