// Everything a careless or hostile caller can send: each call gets an error or is ignored, and
// the player keeps answering with its state unchanged.
#include "music_fixture.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace kelo::test {
namespace {

using P = MusicProcess;

// Gives a test a running player with one four-second song loaded, announced and paused. The tests
// build their bad files or calls, and most take state() before them and compare it afterwards, so
// nothing else may change the player in between. That is why SetUp waits out the start of playback
// and then pauses.
class BadInputTest : public ::testing::Test, public MusicTest {
protected:
    // The order matters: the song must be playing and its Metadata announced before the pause, or
    // a late signal would fall among those a test counts. An ASSERT that fails here keeps the test
    // body from running at all.
    void SetUp() override {
        music = std::make_unique<MusicProcess>(home());
        ASSERT_TRUE(music->start());
        song = makeAudioFile(file("keep.wav"), 4.0);
        ASSERT_EQ(music->openFile(song).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(waitFor([&] { return music->status() == "Playing"; }));
        // The track's Metadata is announced once its tags are read (or their wait ends), which
        // a loaded machine may take a while to do: the tests watch for signals after it.
        ASSERT_TRUE(waitFor([&] {
            // Looks through the whole record at every poll, so an announcement that arrived before
            // this wait began counts too.
            return std::any_of(music->changes.begin(), music->changes.end(),
                               [](const auto& c) { return c.values.contains("Metadata"); });
        }));
        // Paused, the song cannot run to its end during a slow test and change the status by
        // itself.
        ASSERT_EQ(music->call(P::kPlayer, "Pause").type(), QDBusMessage::ReplyMessage);
    }
    // The state a bad call must leave alone.
    QString state() {
        // Position moves with playback alone, so keeping it could make two otherwise equal states
        // differ.
        QVariantMap player = music->getAll(P::kPlayer);
        player.remove("Position");
        QStringList parts;
        // A QVariantMap iterates in key order, so equal properties give equal strings, such as
        // "...;Shuffle=true;Volume=0.25". Metadata is a map, which toString() would turn into an
        // empty string whatever the track; the track's id stands in for it, so a change of track
        // shows.
        for (auto it = player.cbegin(); it != player.cend(); ++it)
            parts << it.key() + "=" +
                         (it.key() == "Metadata" ? music->currentTrackId() : it->toString());
        return parts.join(';');
    }
    // Returns the path of the file under the test's directory. The QFile closes as the function
    // returns, so the bytes are written out before the caller hands the path to the player. The
    // check is an EXPECT because ASSERT needs a function that returns void.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // googletest makes a new fixture for every test, so no player is carried over from one to the
    // next. As a member it is destroyed before the MusicTest base, whose home() it was started
    // with.
    std::unique_ptr<MusicProcess> music;
    QString song;
};

TEST_F(BadInputTest, OpenUriRefusesWhatItCannotPlay) {
    // A directory with an audio file's name: the suffix alone must not make it playable. It also
    // serves as an entry of missing.m3u8.
    QDir().mkpath(file("folder.wav"));
    const QString fifo = file("pipe.wav");
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. A player that simply opened it would hang and answer no further call.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString empty = write("empty.m3u", "#EXTM3U\n\n# nothing here\n");
    const QString missing = write("missing.m3u8", "gone.wav\n/nowhere/else.flac\nfolder.wav\n");
    const QString nested = write("nested.m3u", "empty.m3u\n");
    const QString zeroBytes = write("zero.mp3", "");
    const QString text = write("notes.flac", "Track listing, side A:\n1. Blue Hour\n");
    const QString noise = write("noise.wav", QByteArray(20000, '\x5a'));
    // Unlike the entries of missing.m3u8, these three files exist and can be read; it is their
    // contents that leave the list with nothing to play.
    const QString unplayable = write("unplayable.m3u8", "zero.mp3\nnotes.flac\nnoise.wav\n");
    const char* denied = "org.freedesktop.DBus.Error.AccessDenied";
    const char* invalid = "org.freedesktop.DBus.Error.InvalidArgs";
    const char* notFound = "org.freedesktop.DBus.Error.FileNotFound";
    struct Case {
        QString uri;
        const char* error;
    } cases[] = {
        {"", invalid},
        {"keep.wav", invalid},
        {song, invalid}, // a path is not a URI
        {"http://127.0.0.1/keep.wav", invalid},
        {"file://elsewhere" + song, invalid},
        {"file:///bin/sh%20-c%20true", notFound},
        {QUrl::fromLocalFile(file("nope.wav")).toString(), notFound},
        {QUrl::fromLocalFile(file("folder.wav")).toString(), invalid},
        {QUrl::fromLocalFile(fifo).toString(), invalid},
        {"file:///dev/zero", invalid},
        {QUrl::fromLocalFile(empty).toString(), invalid},
        {QUrl::fromLocalFile(missing).toString(), invalid},
        {QUrl::fromLocalFile(nested).toString(), invalid},
        {QUrl::fromLocalFile(zeroBytes).toString(), invalid},
        {QUrl::fromLocalFile(text).toString(), invalid},
        {QUrl::fromLocalFile(noise).toString(), invalid},
        {QUrl::fromLocalFile(unplayable).toString(), invalid},
    };
    const QString before = state();
    for (const Case& c : cases) {
        const QDBusMessage reply = music->call(P::kPlayer, "OpenUri", {c.uri});
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.uri.toStdString();
        EXPECT_EQ(reply.errorName(), c.error) << c.uri.toStdString();
        EXPECT_FALSE(reply.errorMessage().isEmpty());
    }
    if (::geteuid() != 0) { // root reads every file
        const QString locked = write("locked.wav", "RIFF");
        // Only the owner's write bit stays set, so the file exists but opening it for reading
        // fails. That must be reported as AccessDenied and not as FileNotFound.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        EXPECT_EQ(music->openFile(locked).errorName(), denied);
    }
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(music->replacedCurrent.size() == 1); // only the set-up's list
}

TEST_F(BadInputTest, MalformedCallsGetErrorsOrAreIgnored) {
    const QString before = state();
    // A correctly typed track path. The calls that carry it are expected to get an ordinary reply,
    // so only the state() comparison at the end can show that they did nothing.
    const QVariant path = QVariant::fromValue(QDBusObjectPath("/org/kelo/track/0"));
    // `error` separates calls that must be refused from those that are answered and ignored.
    // Properties.Set takes a variant as its third argument, so the values wrapped in QDBusVariant
    // reach the property's own checks, while the bare 0.5 gives the call the wrong signature and
    // must fail even though 0.5 is a fine volume.
    struct Call {
        const char* interface;
        const char* method;
        QVariantList args;
        bool error;
    } calls[] = {
        {P::kPlayer, "Seek", {QString("far")}, true},
        {P::kPlayer, "Seek", {}, true},
        {P::kPlayer, "SetPosition", {QString("/not/typed/as/a/path"), qlonglong(0)}, true},
        {P::kPlayer, "SetPosition", {path, qlonglong(1000)}, false},
        {P::kPlayer, "OpenUri", {42}, true},
        {P::kPlayer, "Explode", {}, true},
        {P::kTrackList, "GoTo", {path}, false},
        {P::kTrackList, "AddTrack", {QUrl::fromLocalFile(song).toString(), path, true}, false},
        {P::kTrackList, "RemoveTrack", {path}, false},
        {P::kTrackList, "GetTracksMetadata", {QString("x")}, true},
        {"org.freedesktop.DBus.Properties",
         "Set",
         {P::kPlayer, "Position", QVariant::fromValue(QDBusVariant(qlonglong(5)))},
         true},
        {"org.freedesktop.DBus.Properties",
         "Set",
         {P::kPlayer, "Metadata", QVariant::fromValue(QDBusVariant(1))},
         true},
        {"org.freedesktop.DBus.Properties",
         "Set",
         {P::kPlayer, "Volume", QVariant::fromValue(QDBusVariant(QString("loud")))},
         true},
        {"org.freedesktop.DBus.Properties", "Set", {P::kPlayer, "Volume"}, true},
        {"org.freedesktop.DBus.Properties", "Set", {P::kPlayer, "Volume", 0.5}, true},
        {"org.freedesktop.DBus.Properties", "Get", {P::kPlayer, "Nonsense"}, true},
        {"org.freedesktop.DBus.Properties", "GetAll", {"org.example.Nothing"}, true},
    };
    for (const Call& c : calls) {
        const QDBusMessage reply = music->call(c.interface, c.method, c.args);
        EXPECT_EQ(reply.type(), c.error ? QDBusMessage::ErrorMessage : QDBusMessage::ReplyMessage)
            << c.method << " " << reply.errorName().toStdString();
    }
    // Rates other than the normal one are ignored, as MPRIS2 allows.
    for (const double rate : {4.0, 0.5, -1.0, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(music->set(P::kPlayer, "Rate", rate).type(), QDBusMessage::ReplyMessage) << rate;
    EXPECT_EQ(music->get(P::kPlayer, "Volume").toDouble(), 1.0);
    EXPECT_EQ(music->get(P::kPlayer, "Rate").toDouble(), 1.0);
    EXPECT_EQ(state(), before);
}

// Runs in stages that build on each other: set values that are not the defaults, try the refusals,
// make one good change to flush out stray signals, try the good values, then test Rate while
// playing. The stages share `seen` and `announced`, so moving one changes what the next expects.
TEST_F(BadInputTest, SetRefusesValuesOfAnotherTypeOrOutsideTheProperty) {
    // A state apart from the defaults, so that a value converted to a default would show.
    ASSERT_EQ(music->set(P::kPlayer, "Volume", 0.25).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(music->set(P::kPlayer, "Shuffle", true).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(music->set(P::kPlayer, "LoopStatus", "Playlist").type(), QDBusMessage::ReplyMessage);
    const QString before = state();
    ASSERT_TRUE(before.contains("Volume=0.25") && before.contains("Shuffle=true") &&
                before.contains("LoopStatus=Playlist"))
        << before.toStdString();
    // Announced changes, in order; waiting for each keeps one Set's signal apart from the next.
    std::size_t seen = 0;
    QStringList announced;
    // Reads on from `seen`, noting each player property announced, until a change carries
    // `property` with `value`. CanGoNext and CanGoPrevious are left out, so that `announced` lists
    // the properties the test sets. On a timeout it returns false, with the changes so far already
    // consumed.
    auto announcedUntil = [&](const char* property, const QVariant& value) {
        return waitFor([&] {
            for (; seen < music->changes.size(); ++seen) {
                const auto& change = music->changes[seen];
                if (change.interface != P::kPlayer) continue;
                for (auto it = change.values.cbegin(); it != change.values.cend(); ++it)
                    if (it.key() != "CanGoNext" && it.key() != "CanGoPrevious")
                        announced << it.key() + "=" + it->toString();
                if (change.values.value(property) == value) {
                    // Returning skips the loop's own increment; without this one the next wait
                    // would read the same change again and note it twice.
                    ++seen;
                    return true;
                }
            }
            return false;
        });
    };
    // LoopStatus was set last, so reaching its signal also consumes those of Volume and Shuffle.
    // Clearing the list then leaves it empty for the refusals.
    ASSERT_TRUE(announcedUntil("LoopStatus", "Playlist"));
    announced.clear();

    const char* invalid = "org.freedesktop.DBus.Error.InvalidArgs";
    const char* readOnly = "org.freedesktop.DBus.Error.PropertyReadOnly";
    const char* unknownProperty = "org.freedesktop.DBus.Error.UnknownProperty";
    const char* unknownInterface = "org.freedesktop.DBus.Error.UnknownInterface";
    const QVariant nan = std::nan("");
    // All three convert to 0 but none is a double. They are tried twice: in the table below the
    // player is paused, where a pause taken by mistake would not show, so they are tried again at
    // the end while it plays.
    const QVariant zeroRates[] = {"0", 0, false};
    // Types must match exactly: Volume refuses the integer 0 and the string "0.5" although both
    // convert to a valid volume. NaN has the right type and is refused for its value. Names are
    // exact as well, so "none" is no LoopStatus and "volume" no property. objectName belongs to
    // every QObject, and the case makes sure it is not reachable over the bus.
    struct Case {
        const char* interface;
        const char* property;
        QVariant value;
        const char* error;
    } cases[] = {
        {P::kPlayer, "Volume", "loud", invalid},
        {P::kPlayer, "Volume", "0.5", invalid},
        {P::kPlayer, "Volume", 0, invalid},
        {P::kPlayer, "Volume", qlonglong(1), invalid},
        {P::kPlayer, "Volume", false, invalid},
        {P::kPlayer, "Volume", QStringList{"0.5"}, invalid},
        {P::kPlayer, "Volume", QVariant::fromValue(QDBusVariant(0.5)), invalid},
        {P::kPlayer, "Volume", nan, invalid},
        {P::kPlayer, "LoopStatus", "Bogus", invalid},
        {P::kPlayer, "LoopStatus", "none", invalid},
        {P::kPlayer, "LoopStatus", "", invalid},
        {P::kPlayer, "LoopStatus", true, invalid},
        {P::kPlayer, "LoopStatus", 0, invalid},
        {P::kPlayer, "LoopStatus", QStringList{"None"}, invalid},
        {P::kPlayer, "Shuffle", "false", invalid},
        {P::kPlayer, "Shuffle", "no", invalid},
        {P::kPlayer, "Shuffle", 0, invalid},
        {P::kPlayer, "Shuffle", 0.0, invalid},
        {P::kPlayer, "Shuffle", QVariant::fromValue(uchar(0)), invalid},
        {P::kPlayer, "Rate", zeroRates[0], invalid},
        {P::kPlayer, "Rate", zeroRates[1], invalid},
        {P::kPlayer, "Rate", zeroRates[2], invalid},
        {P::kPlayer, "Rate", nan, invalid},
        {"", "Volume", "0.5", invalid},
        {"", "Shuffle", 0, invalid},
        {P::kPlayer, "PlaybackStatus", "Playing", readOnly},
        {P::kPlayer, "Position", qlonglong(0), readOnly},
        {P::kPlayer, "Metadata", QVariantMap{}, readOnly},
        {P::kPlayer, "CanControl", false, readOnly},
        {P::kPlayer, "MaximumRate", 2.0, readOnly},
        {P::kRoot, "Identity", "Other", readOnly},
        {P::kTrackList, "CanEditTracks", true, readOnly},
        {"", "CanGoNext", false, readOnly},
        {P::kPlayer, "Nonsense", 1.0, unknownProperty},
        {P::kPlayer, "volume", 0.5, unknownProperty},
        {P::kPlayer, "objectName", "x", unknownProperty},
        {P::kRoot, "Volume", 0.5, unknownProperty},
        {"", "Nonsense", 0.5, unknownProperty},
        {"org.example.Nothing", "Volume", 0.5, unknownInterface},
        {"org.freedesktop.DBus.Properties", "Volume", 0.5, unknownInterface},
    };
    for (const Case& c : cases) {
        const QDBusMessage reply = music->set(c.interface, c.property, c.value);
        // Several cases share a property, so the value's type is part of the message: Shuffle with
        // 0 and with 0.0 show as int and double.
        const std::string what =
            std::string(c.interface) + " " + c.property + " " + c.value.typeName();
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << what;
        EXPECT_EQ(reply.errorName(), QString(c.error)) << what;
        EXPECT_FALSE(reply.errorMessage().isEmpty()) << what;
    }
    EXPECT_EQ(state(), before);
    // The next change's signal comes after any that the refusals could have caused.
    ASSERT_EQ(music->set(P::kPlayer, "Volume", 0.5).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(announcedUntil("Volume", 0.5));
    // Comparing state() cannot reveal a value that was changed and put back. A signal from such a
    // change would stand in this list before Volume=0.5.
    EXPECT_EQ(announced, QStringList{"Volume=0.5"});
    announced.clear();

    // Values of the right type keep working, with Volume held between 0 and 1.
    struct Good {
        const char* interface;
        const char* property;
        QVariant value;
        // What both Get and the signal must show. It differs from `value` where Volume is clamped:
        // -0.5 becomes 0.0 and 1.7 becomes 1.0. Keep every row different from what the property
        // held before it, so that there is a change to announce; Volume goes 0.5, 0.75, 0, 1, 0.4.
        QVariant after;
    } goods[] = {
        {P::kPlayer, "Volume", 0.75, 0.75},
        {P::kPlayer, "Volume", -0.5, 0.0},
        {P::kPlayer, "Volume", 1.7, 1.0},
        {"", "Volume", 0.4, 0.4},
        {P::kPlayer, "LoopStatus", "Track", "Track"},
        {P::kPlayer, "LoopStatus", "None", "None"},
        {P::kPlayer, "Shuffle", false, false},
        {"", "Shuffle", true, true},
        {P::kPlayer, "LoopStatus", "Playlist", "Playlist"},
    };
    for (const Good& g : goods) {
        const QDBusMessage reply = music->set(g.interface, g.property, g.value);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << g.property << " " << reply.errorMessage().toStdString();
        EXPECT_EQ(music->get(P::kPlayer, g.property), g.after) << g.property;
        EXPECT_TRUE(announcedUntil(g.property, g.after)) << g.property;
    }
    // The doubles 0.0 and 1.0 print as "0" and "1" through QVariant::toString().
    EXPECT_EQ(announced, (QStringList{"Volume=0.75", "Volume=0", "Volume=1", "Volume=0.4",
                                      "LoopStatus=Track", "LoopStatus=None", "Shuffle=false",
                                      "Shuffle=true", "LoopStatus=Playlist"}));

    // A rate of 0 pauses, and nothing else that only converts to 0 does. With the list looping,
    // playback goes on however long the calls take.
    ASSERT_EQ(music->call(P::kPlayer, "Play").type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitFor([&] { return music->status() == "Playing"; }));
    for (const QVariant& rate : zeroRates)
        EXPECT_EQ(music->set(P::kPlayer, "Rate", rate).errorName(), invalid) << rate.typeName();
    EXPECT_EQ(music->status(), "Playing");
    ASSERT_EQ(music->set(P::kPlayer, "Rate", 1.0).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(music->status(), "Playing");
    // The status is read straight after the reply, without a wait, so the pause must have taken
    // effect by the time Set answers.
    ASSERT_EQ(music->set(P::kPlayer, "Rate", 0.0).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(music->status(), "Paused");
}

TEST_F(BadInputTest, BurstsOfCallsLeaveAConsistentAnsweringPlayer) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The player starts paused and the count is even, so 1000 toggles end at Paused again; a
    // single lost or doubled call would leave it Playing.
    for (int i = 0; i < 1000; ++i) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(P::kService, P::kPath, P::kPlayer, "PlayPause");
        // Keeps the bus from starting a fresh player to answer if this one has gone.
        m.setAutoStartService(false);
        // True means only that the message was queued for sending. Not waiting for replies is what
        // lets the calls pile up at the player.
        ASSERT_TRUE(bus.send(m));
    }
    // Calls are served in order, so this answer comes after all of them.
    EXPECT_EQ(music->status(), "Paused");
    EXPECT_EQ(music->call(P::kRoot, "Raise").type(), QDBusMessage::ReplyMessage);
    // Alternates 100 seeks of one microsecond backwards with 100 calls of Next. Their replies are
    // not checked, and Next on a list of one song may end playback, hence the Play that follows.
    for (int i = 0; i < 200; ++i)
        music->call(P::kPlayer, i % 2 ? "Next" : "Seek",
                    i % 2 ? QVariantList{} : QVariantList{qlonglong(-1)});
    ASSERT_EQ(music->call(P::kPlayer, "Play").type(), QDBusMessage::ReplyMessage);
    // Position is in microseconds, so this waits for 0.2 seconds of real progress, which a status
    // of Playing alone would not prove.
    EXPECT_TRUE(waitFor([&] { return music->get(P::kPlayer, "Position").toLongLong() > 200'000; }));
    EXPECT_EQ(music->status(), "Playing");
}

TEST_F(BadInputTest, UndecodableAndVanishingFilesAreSkipped) {
    // A large sparse file and a file of noise with an audio name: accepted, then skipped.
    const QString big = file("huge.flac");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4 << 30 is 4,294,967,296 bytes, too much for an int, so the cast has to come before the
        // shift. Resizing writes no data, which keeps the file cheap where the file system
        // supports sparse files.
        ASSERT_TRUE(f.resize(qint64(4) << 30));
    }
    const QString noise = write("noise.mp3", QByteArray(64 * 1024, '\x5a'));
    makeAudioFile(file("first.wav"), 1.0);
    makeAudioFile(file("second.wav"), 1.0);
    makeAudioFile(file("last.wav"), 1.0);
    const QString list =
        write("mixed.m3u", "huge.flac\nnoise.mp3\nfirst.wav\nsecond.wav\nlast.wav\n");
    ASSERT_EQ(music->openFile(list).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitFor([&] { return music->currentTitle() == "first"; }, 8000));
    // Entries that are no audio at all are left out of the list.
    EXPECT_EQ(qdbus_cast<QList<QDBusObjectPath>>(
                  music->get(P::kTrackList, "Tracks").value<QDBusArgument>())
                  .size(),
              3);
    // This has to happen while the one-second first.wav is still playing, before the player gets
    // to the entry.
    ASSERT_TRUE(QFile::remove(file("second.wav"))); // vanishes while queued
    ASSERT_TRUE(waitFor([&] { return music->currentTitle() == "last"; }, 5000));
    ASSERT_TRUE(waitFor([&] { return music->status() == "Stopped"; }, 5000));
    EXPECT_TRUE(music->metadata().isEmpty());

    // Files that look like audio and do not decode are refused at the call, as is a list of
    // nothing else; a list that starts with them starts with the first entry that decodes.
    const QString fakeFlac = write("fake.flac", "fLaC" + QByteArray(64 * 1024, '\x5a'));
    write("fake.ogg", "OggS" + QByteArray(64 * 1024, '\x5a'));
    const QString hopeless = write("hopeless.m3u", "fake.flac\nfake.ogg\n");
    // With looping on, a player that accepted a list of undecodable files could go round it
    // without end. The setting stays on for the lists opened below.
    ASSERT_EQ(music->set(P::kPlayer, "LoopStatus", "Playlist").type(), QDBusMessage::ReplyMessage);
    for (const QString& refused : {fakeFlac, hopeless}) {
        const QDBusMessage reply = music->openFile(refused);
        EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs")
            << refused.toStdString();
        // Files that are no audio get the same error name, so the text is what shows that decoding
        // was tried.
        EXPECT_TRUE(reply.errorMessage().contains("cannot decode"))
            << reply.errorMessage().toStdString();
    }
    EXPECT_EQ(music->status(), "Stopped");
    EXPECT_TRUE(music->metadata().isEmpty());
    const QString late = write("late.m3u", "fake.flac\nfake.ogg\nfirst.wav\nlast.wav\n");
    ASSERT_EQ(music->openFile(late).type(), QDBusMessage::ReplyMessage);
    // There is no wait here: the call must have passed over both fakes and settled on first.wav
    // before it replies. Of the four entries, two remain in the track list.
    EXPECT_EQ(music->currentTitle(), "first");
    EXPECT_EQ(qdbus_cast<QList<QDBusObjectPath>>(
                  music->get(P::kTrackList, "Tracks").value<QDBusArgument>())
                  .size(),
              2);
    // What is no audio at all is refused outright, as is a list of nothing else.
    const QString none = write("none.m3u", "huge.flac\nnoise.mp3\n");
    for (const QString& refused : {big, noise, none})
        EXPECT_EQ(music->openFile(refused).errorName(), "org.freedesktop.DBus.Error.InvalidArgs")
            << refused.toStdString();
    EXPECT_EQ(music->call(P::kRoot, "Raise").type(), QDBusMessage::ReplyMessage);
    // The answer to Raise shows that the player still serves calls, and this that the process
    // started in SetUp is still alive.
    EXPECT_EQ(music->process().state(), QProcess::Running);
}

} // namespace
} // namespace kelo::test
