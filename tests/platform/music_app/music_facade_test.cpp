/*
 * Runs script texts for a music application against a fake MPRIS player on the session bus and a
 * small library. A test fills the player's properties, runs a script, and compares the printed
 * result, and often also the D-Bus calls and reads the player recorded. The expected values fix
 * how units, types and errors are translated between the two sides. The bus thread works on the
 * player's maps while a script runs, so the tests hold the mutex when they touch them directly,
 * and release it before running a script. The last part holds the program's main().
 */
#include "core/format.h"
#include "facade_fixture.h"
#include "music_scripts.h"
#include "platform/library/playlist_file.h"

#include <QDBusObjectPath>

namespace kelo::music_app::testing {

// Gives the fake player a track list. A list that is not empty is also what makes the TrackList
// interface exist, so tests that skip this call run against a player without one.
void FacadeFixture::setTrackList(const QStringList& tracks) {
    QList<QDBusObjectPath> paths;
    for (const QString& t : tracks)
        paths.append(QDBusObjectPath(t));
    // The bus thread may be answering from the same map, so it is replaced under the lock. The
    // paths are built beforehand to keep that time short.
    QMutexLocker lock(&fake.mutex);
    fake.trackList = {{QStringLiteral("Tracks"), QVariant::fromValue(paths)},
                      {QStringLiteral("CanEditTracks"), false}};
}

namespace {

class MusicFacadeTest : public FacadeFixture {
protected:
    // The common starting state, which tests copy and change. MPRIS counts time in microseconds
    // and the state query in hundredths of a second, so the position 12,345,678 reads as 1235 and
    // the length 62,345,000 as 6234. The volume 0.5 reads as 50 and the rating 0.8 as 80.
    QVariantMap playing() const {
        // The player names a file that is in the library. This lets the scripts report the
        // library's own ID for the current track.
        const QString path = library.allSongs()[1].path;
        QVariantMap metadata{
            {QStringLiteral("mpris:trackid"),
             QVariant::fromValue(QDBusObjectPath("/kelo/track/2"))},
            {QStringLiteral("xesam:url"), url(path)},
            {QStringLiteral("xesam:title"), QStringLiteral("Song \"2\"")},
            {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("A"), QStringLiteral("B")}},
            {QStringLiteral("xesam:album"), QStringLiteral("Album")},
            {QStringLiteral("mpris:length"), qlonglong(62'345'000)},
            {QStringLiteral("xesam:userRating"), 0.8},
        };
        return {
            {QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
            {QStringLiteral("Volume"), 0.5},
            {QStringLiteral("Shuffle"), false},
            {QStringLiteral("LoopStatus"), QStringLiteral("Playlist")},
            {QStringLiteral("Position"), qlonglong(12'345'678)},
            {QStringLiteral("Metadata"), metadata},
        };
    }
    // Counts from 0, unlike the track numbers in the scripts, which count from 1.
    QString songId(int i) const { return library.allSongs()[i].id; }
};

// Covers each field of the answer at once. The quotes in the title must come out escaped and the
// two artists joined by a comma. The last two numbers are the track's place in the list and the
// list's length: track 2 of 3.
TEST_F(MusicFacadeTest, StateQueryWhilePlaying) {
    setPlayer(playing());
    setTrackList({QStringLiteral("/kelo/track/1"), QStringLiteral("/kelo/track/2"),
                  QStringLiteral("/kelo/track/3")});
    EXPECT_QEQ(run(stateQuery()),
               QStringLiteral("{\"playing\", 1235, 50, \"false\", \"all\", \"Song \\\"2\\\"\", "
                              "\"A, B\", \"Album\", 6234, \"%1\", 80, 2, 3}")
                   .arg(songId(1)));
    // One consistent reading: the player's properties and its track list are fetched once per
    // script.
    QMutexLocker lock(&fake.mutex);
    // Thirteen fields from two reads. A separate read per field could mix the values of two
    // different tracks.
    EXPECT_EQ(fake.reads, (QStringList{QStringLiteral("GetAll Player"),
                                       QStringLiteral("Get TrackList Tracks")}));
}

TEST_F(MusicFacadeTest, StateQueryAsksForThePropertiesAndTheTrackListAtOnce) {
    setPlayer(playing());
    setTrackList({QStringLiteral("/kelo/track/1"), QStringLiteral("/kelo/track/2")});
    {
        QMutexLocker lock(&fake.mutex);
        // The player now withholds its first answer until a second read arrives. A script that
        // waited for each answer before asking again would send nothing in the meantime.
        fake.holdFirstRead = true;
    }
    EXPECT_QEQ(run(stateQuery()),
               QStringLiteral("{\"playing\", 1235, 50, \"false\", \"all\", \"Song \\\"2\\\"\", "
                              "\"A, B\", \"Album\", 6234, \"%1\", 80, 2, 2}")
                   .arg(songId(1)));
    QMutexLocker lock(&fake.mutex);
    // The track list was asked for while the properties were still outstanding, which proves that
    // the two requests overlap. The next check shows that no extra reads were needed for it.
    EXPECT_EQ(fake.readsWhileHeld, QStringList{QStringLiteral("Get Tracks")});
    EXPECT_EQ(fake.reads, (QStringList{QStringLiteral("GetAll Player"),
                                       QStringLiteral("Get TrackList Tracks")}));
}

TEST_F(MusicFacadeTest, ACommandDropsWhatWasAskedForAhead) {
    setPlayer(playing());
    setTrackList({QStringLiteral("/kelo/track/1"), QStringLiteral("/kelo/track/2")});
    // The block needs both the properties and the track list, so both are asked for ahead. The
    // pause then makes them stale, and the two reads after it share one fresh pair, which gives
    // four reads in all.
    const QString script = QStringLiteral("tell application \"Music\"\n"
                                          " pause\n"
                                          " set s to player state\n"
                                          " return index of current track\n"
                                          "end tell");
    EXPECT_QEQ(run(script), QStringLiteral("2"));
    QMutexLocker lock(&fake.mutex);
    // What was read before the pause is not what the block reads after it.
    EXPECT_EQ(
        fake.reads,
        (QStringList{QStringLiteral("GetAll Player"), QStringLiteral("Get TrackList Tracks"),
                     QStringLiteral("GetAll Player"), QStringLiteral("Get TrackList Tracks")}));
}

// Asking ahead must follow what the block uses. The player does have a track list here, but the
// script does not need it, so one read is enough.
TEST_F(MusicFacadeTest, ABlockThatReadsOnlyThePlayerAsksForNothingMore) {
    setPlayer(playing());
    setTrackList({QStringLiteral("/kelo/track/1")});
    EXPECT_QEQ(run(QStringLiteral("tell application \"Music\" to get player state")),
               QStringLiteral("playing"));
    QMutexLocker lock(&fake.mutex);
    EXPECT_EQ(fake.reads, QStringList{QStringLiteral("GetAll Player")});
}

TEST_F(MusicFacadeTest, StateQueryStoppedAndWithoutTrack) {
    QVariantMap state = playing();
    // The metadata still names a song, yet a stopped player has no current track for the scripts.
    // All track fields come out empty or 0, while volume, shuffle and repeat are still reported.
    state[QStringLiteral("PlaybackStatus")] = QStringLiteral("Stopped");
    state[QStringLiteral("Position")] = qlonglong(0);
    setPlayer(state);
    EXPECT_QEQ(run(stateQuery()), QStringLiteral("{\"stopped\", 0, 50, \"false\", \"all\", \"\", "
                                                 "\"\", \"\", 0, \"\", 0, 0, 0}"));
    state[QStringLiteral("PlaybackStatus")] = QStringLiteral("Paused");
    // The same empty track fields for another reason: the player is paused but names no track.
    state[QStringLiteral("Metadata")] = QVariantMap();
    setPlayer(state);
    EXPECT_QEQ(run(stateQuery()), QStringLiteral("{\"paused\", 0, 50, \"false\", \"all\", \"\", "
                                                 "\"\", \"\", 0, \"\", 0, 0, 0}"));
}

TEST_F(MusicFacadeTest, AStatusMprisDoesNotKnowReadsAsUnknown) {
    // Unknown words, wrong types and a known word with a line break after it. The last one shows
    // that the text is not trimmed before it is compared.
    const QVariant statuses[] = {QStringLiteral("dancing"), QStringLiteral(""), 3, true,
                                 QStringLiteral("Playing\n")};
    for (const QVariant& status : statuses) {
        QVariantMap state = playing();
        state[QStringLiteral("PlaybackStatus")] = status;
        setPlayer(state);
        // An unknown state gives an empty result and not an error, so the script goes on.
        EXPECT_QEQ(run(QStringLiteral("tell application \"Music\" to get player state")), QString())
            << status.toString().toStdString();
    }
    QVariantMap state = playing();
    // Upper and lower case do not matter: MPRIS writes Paused, and the lower case form is
    // understood as well.
    state[QStringLiteral("PlaybackStatus")] = QStringLiteral("paused");
    setPlayer(state);
    EXPECT_QEQ(run(QStringLiteral("tell application \"Music\" to get player state")),
               QStringLiteral("paused"));
}

// A player unlike kelo-music: no TrackList, a volume above 1, no Position, keys missing or of
// unexpected types. The scripts still get their answer.
TEST_F(MusicFacadeTest, OddPlayerStillAnswersTheStateQuery) {
    const QVariantMap metadata{
        {QStringLiteral("mpris:trackid"), QStringLiteral("/org/odd/17")}, // a string, not a path
        {QStringLiteral("xesam:title"), 42},                              // not a string
        {QStringLiteral("xesam:artist"), QStringLiteral("Solo")},         // not a list
        {QStringLiteral("mpris:length"), QStringLiteral("long")},
    };
    // Position is missing and reads as 0. The volume 1.7 is cut to 100 and not reported as 170.
    setPlayer({
        {QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
        {QStringLiteral("Volume"), 1.7},
        {QStringLiteral("Shuffle"), QStringLiteral("yes")},
        {QStringLiteral("LoopStatus"), QStringLiteral("None")},
        {QStringLiteral("Metadata"), metadata},
    });
    // Without a file URL the track cannot be matched to a library song, so its ID is a hash of the
    // player's track ID. The test works out the same hash to know what to expect.
    const QString hashOfTrackId =
        QString::fromStdString(Format::hexID(PersistentID::fnv1a64("/org/odd/17")));
    // Shuffle of the wrong type reads as off, and the rest of the answer stands.
    EXPECT_QEQ(run(stateQuery()),
               QStringLiteral("{\"playing\", 0, 100, \"false\", \"off\", \"\", \"Solo\", \"\", 0, "
                              "\"%1\", 0, 0, 0}")
                   .arg(hashOfTrackId));
    {
        QMutexLocker lock(&fake.mutex);
        // The same key with the right type is now believed, so the earlier false came from the
        // text value and not from a setting that is ignored.
        fake.player[QStringLiteral("Shuffle")] = true;
    }
    EXPECT_QEQ(run(stateQuery()),
               QStringLiteral("{\"playing\", 0, 100, \"true\", \"off\", \"\", \"Solo\", \"\", 0, "
                              "\"%1\", 0, 0, 0}")
                   .arg(hashOfTrackId));
    // Asked for directly, the index is an error because there is no track list. The state query
    // above gives 0 in the same situation.
    EXPECT_QEQ(tell(QStringLiteral("return index of current track")),
               QStringLiteral("error -1728"));
    // Shuffle and repeat are optional: without them the player neither shuffles nor repeats.
    {
        QMutexLocker lock(&fake.mutex);
        fake.player.remove(QStringLiteral("Shuffle"));
        fake.player.remove(QStringLiteral("LoopStatus"));
    }
    EXPECT_QEQ(tell(QStringLiteral("return {shuffle enabled, song repeat as text}")),
               QStringLiteral("{false, \"off\"}"));
    // Seconds become microseconds, so 3 is sent as 3000000. The track ID arrived as a string and
    // still has to serve as the path in the call.
    EXPECT_QEQ(tell(QStringLiteral("set player position to 3")), QStringLiteral("3"));
    EXPECT_QEQ(fake.takeCalls(), QStringList{QStringLiteral("SetPosition /org/odd/17 3000000")});
}

TEST_F(MusicFacadeTest, PlayerSettings) {
    setPlayer(playing());
    // Each script line is paired with the one call it must cause. Volumes are scaled and kept
    // within 0 to 1, so 37 gives 0.37, 150 gives 1 and -5 gives 0. The position 750 / 1000 is 0.75
    // seconds, or 750000 microseconds. Going back in a track seeks to its start and does not send
    // Previous.
    const struct {
        const char* body;
        const char* call;
    } cases[] = {
        {"set sound volume to 37", "Set Volume 0.37"},
        {"set sound volume to 150", "Set Volume 1"},
        {"set sound volume to -5", "Set Volume 0"},
        {"set shuffle enabled to true", "Set Shuffle true"},
        {"set song repeat to one", "Set LoopStatus Track"},
        {"set song repeat to off", "Set LoopStatus None"},
        {"set song repeat to all", "Set LoopStatus Playlist"},
        {"set player position to (750 / 1000)", "SetPosition /kelo/track/2 750000"},
        {"playpause", "PlayPause"},
        {"next track", "Next"},
        {"previous track", "Previous"},
        {"back track", "SetPosition /kelo/track/2 0"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(tell(QString::fromUtf8(c.body)).startsWith(QLatin1String("error"))) << c.body;
        // Taking the calls also empties the record, so each case starts from nothing and an extra
        // call shows up at the case that made it.
        EXPECT_QEQ(fake.takeCalls(), QStringList{QString::fromUtf8(c.call)}) << c.body;
    }
    // A value that cannot become a repeat mode and a property that cannot be set fail with
    // different numbers. The check after them shows that neither reached the player.
    EXPECT_QEQ(tell(QStringLiteral("set song repeat to 5")), QStringLiteral("error -1700"));
    EXPECT_QEQ(tell(QStringLiteral("set name of current track to \"x\"")),
               QStringLiteral("error -10006"));
    EXPECT_TRUE(fake.takeCalls().isEmpty());
    // A setting is read back fresh within the same script.
    EXPECT_QEQ(
        tell(QStringLiteral("get sound volume\nset sound volume to 20\nreturn sound volume")),
        QStringLiteral("20"));
}

TEST_F(MusicFacadeTest, PlayTracksAndPlaylists) {
    setPlayer(playing());
    const QString mix = library.mix().id;
    // The ID is looked up in the library and the player is given the address of the file, as it
    // knows nothing of these IDs.
    EXPECT_QEQ(tell(QStringLiteral("play (first track of library playlist 1 whose persistent ID "
                                   "is %1)")
                        .arg(quoted(songId(3)))),
               QStringLiteral("missing value"));
    EXPECT_QEQ(fake.takeCalls(),
               QStringList{QStringLiteral("OpenUri ") + url(library.allSongs()[3].path)});
    EXPECT_QEQ(tell(QStringLiteral("play (first user playlist whose persistent ID is %1)")
                        .arg(quoted(mix))),
               QStringLiteral("missing value"));
    // A whole playlist is handed over as its own file, and the player reads the entries itself.
    EXPECT_QEQ(fake.takeCalls(), QStringList{QStringLiteral("OpenUri ") + url(library.mix().path)});
    // Track 3 of the playlist alone: its third entry's file.
    EXPECT_QEQ(
        tell(QStringLiteral("play track 3 of (first user playlist whose persistent ID is %1)")
                 .arg(quoted(mix))),
        QStringLiteral("missing value"));
    // Entry 3 of this playlist is the library's song at index 4, so the result cannot come from
    // taking the number as a place in the library.
    EXPECT_QEQ(fake.takeCalls(),
               QStringList{QStringLiteral("OpenUri ") + url(library.allSongs()[4].path)});

    // Things that do not exist give -1728: an unknown ID, a track number past the end, a second
    // library. A plain text is not something that can be played at all and gives -1708.
    const struct {
        QString body;
        const char* expected;
    } failing[] = {
        {QStringLiteral("play (first track of library playlist 1 whose persistent ID is "
                        "\"0000000000000000\")"),
         "error -1728"},
        {QStringLiteral("play track 9 of (first user playlist whose persistent ID is %1)")
             .arg(quoted(mix)),
         "error -1728"},
        {QStringLiteral("play (first user playlist whose persistent ID is \"nope\")"),
         "error -1728"},
        {QStringLiteral("play library playlist 2"), "error -1728"},
        {QStringLiteral("play \"song\""), "error -1708"},
    };
    for (const auto& c : failing)
        EXPECT_QEQ(tell(c.body), QString::fromUtf8(c.expected)) << c.body.toStdString();
    // Checked once after the loop, as any call from a failing case would still be in the record.
    EXPECT_TRUE(fake.takeCalls().isEmpty());
}

TEST_F(MusicFacadeTest, QueueFillsTheKeloQueuePlaylist) {
    setPlayer(playing());
    {
        QMutexLocker lock(&fake.mutex);
        // Starts with shuffle on, so that the script has something to switch off and restore.
        fake.player[QStringLiteral("Shuffle")] = true;
    }
    const QString queueFile =
        QDir(library.ownFolder()).absoluteFilePath(QStringLiteral("Kelo Queue.m3u8"));
    // The second ID belongs to no song. It is left out without an error, and the others keep the
    // order asked for, which is not the library's order.
    const QStringList ids{songId(2), QStringLiteral("FFFFFFFFFFFFFFFF"), songId(4), songId(0)};
    EXPECT_QEQ(tell(queueBody(ids)), QStringLiteral("true"));
    // The order matters: shuffle goes off before the file is opened and comes back on afterwards.
    // The result true above is that of the last step.
    EXPECT_QEQ(fake.takeCalls(), (QStringList{QStringLiteral("Set Shuffle false"),
                                              QStringLiteral("OpenUri ") + url(queueFile),
                                              QStringLiteral("Set Shuffle true")}));
    // Read back from disk, because the player gets just the file's address and takes the songs
    // from there.
    const PlaylistFile::Contents written = PlaylistFile::read(queueFile);
    EXPECT_QEQ(written.entries, (QStringList{library.allSongs()[2].path, library.allSongs()[4].path,
                                             library.allSongs()[0].path}));

    // The next queue reuses and refills the same playlist; without shuffle it stays off.
    {
        QMutexLocker lock(&fake.mutex);
        fake.player[QStringLiteral("Shuffle")] = false;
    }
    // With shuffle off beforehand, the last step does not run and the result is that of the play
    // command. This is why the answer differs from the first queue's.
    EXPECT_QEQ(tell(queueBody({songId(1)})), QStringLiteral("missing value"));
    EXPECT_QEQ(fake.takeCalls(), (QStringList{QStringLiteral("Set Shuffle false"),
                                              QStringLiteral("OpenUri ") + url(queueFile)}));
    // One entry, so the three songs of the first queue were cleared and not added to.
    EXPECT_QEQ(PlaylistFile::read(queueFile).entries, QStringList{library.allSongs()[1].path});
    // Filling the queue again must not leave a numbered second playlist in the folder.
    EXPECT_QEQ(QDir(library.ownFolder()).entryList(QDir::Files),
               QStringList{QStringLiteral("Kelo Queue.m3u8")});

    // An empty queue still empties and plays the playlist.
    EXPECT_QEQ(tell(queueBody({})), QStringLiteral("missing value"));
    EXPECT_TRUE(PlaylistFile::read(queueFile).entries.isEmpty());

    // Playlists outside the own folder are never changed.
    EXPECT_QEQ(tell(QStringLiteral("delete every track of user playlist \"Mix\"")),
               QStringLiteral("error -10004"));
    EXPECT_QEQ(PlaylistFile::read(library.mix().path).entries.size(), 3);
}

TEST_F(MusicFacadeTest, NewPlaylistsNeverReplaceFiles) {
    setPlayer(playing());
    // Nothing has made a playlist in this test yet, so the folder has to be created before a file
    // can be put into it.
    QDir().mkpath(library.ownFolder());
    QFile existing(QDir(library.ownFolder()).absoluteFilePath(QStringLiteral("Keep.m3u8")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("/somewhere/else.ogg\n");
    existing.close();
    // The name is taken on disk, so the new playlist gets a number. The script sees the name
    // really used, not the one it asked for.
    EXPECT_QEQ(tell(QStringLiteral("set p to make new user playlist with properties "
                                   "{name:\"Keep\"}\nreturn name of p")),
               QStringLiteral("\"Keep 2\""));
    // The older file still has its one entry, which the script did not touch.
    EXPECT_QEQ(PlaylistFile::read(existing.fileName()).entries.size(), 1);
    // The name becomes a file name, so each slash turns into an underscore and so does the leading
    // dot. The result can neither point to another folder nor be a hidden file.
    EXPECT_QEQ(tell(QStringLiteral("set p to make new user playlist with properties "
                                   "{name:\"../../.evil/x\"}\nreturn name of p")),
               QStringLiteral("\"_._.._.evil_x\""));
}

TEST_F(MusicFacadeTest, ShuffleAllPlaysTheWholeLibrary) {
    setPlayer(playing());
    EXPECT_QEQ(tell(QStringLiteral("set shuffle enabled to true\nplay library playlist 1")),
               QStringLiteral("missing value"));
    // A library has no file to open, so its songs are written to a playlist for the player. The
    // leading dot makes it a hidden file.
    const QString list =
        QDir(library.ownFolder()).absoluteFilePath(QStringLiteral(".Kelo Library.m3u8"));
    EXPECT_QEQ(fake.takeCalls(), (QStringList{QStringLiteral("Set Shuffle true"),
                                              QStringLiteral("OpenUri ") + url(list)}));
    // All five songs of the library are listed, and the order in which they play is left to the
    // player's shuffle.
    EXPECT_QEQ(PlaylistFile::read(list).entries.size(), 5);
}

TEST_F(MusicFacadeTest, ArtworkFromArtUrlOrLibrary) {
    const QString art = QDir(dir.path()).absoluteFilePath(QStringLiteral("art.png"));
    QFile file(art);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These bytes are no real picture, so the test also shows that artwork is passed on as it is,
    // without being decoded.
    file.write("\x89PNG-bytes");
    file.close();
    QVariantMap state = playing();
    QVariantMap metadata = state[QStringLiteral("Metadata")].toMap();
    metadata[QStringLiteral("mpris:artUrl")] = url(art);
    state[QStringLiteral("Metadata")] = metadata;
    setPlayer(state);
    // Uses execute() to get at the raw bytes, which a printed result would not show. A failure is
    // turned into text with its number, so that both outcomes can be compared in the same way.
    auto bytes = [this]() -> QByteArray {
        const auto outcome = execute(artworkQuery());
        if (auto* d = std::get_if<script::Descriptor>(&outcome)) return d->data();
        return "failed " +
               QByteArray::number(std::get<script::Failure>(outcome).number.value_or(0));
    };
    // The player's own art address comes first, although the player also names a library song.
    EXPECT_QEQ(bytes(), QByteArray("\x89PNG-bytes"));
    // No art URL: the library's artwork of the file; song 2 has none, song 1 has.
    metadata.remove(QStringLiteral("mpris:artUrl"));
    state[QStringLiteral("Metadata")] = metadata;
    setPlayer(state);
    // Both sources are used up here: there is no art address and this song has no picture in the
    // library. The script gets an error and not empty data.
    EXPECT_QEQ(bytes(), QByteArray("failed -1728"));
    // Pointing the player at another song is the sole change, so the picture is found through the
    // file's address.
    metadata[QStringLiteral("xesam:url")] = url(library.allSongs()[0].path);
    state[QStringLiteral("Metadata")] = metadata;
    setPlayer(state);
    EXPECT_QEQ(bytes(), QByteArray("library-art"));
}

TEST_F(MusicFacadeTest, ErrorsOfThePlayer) {
    setPlayer(playing());
    {
        QMutexLocker lock(&fake.mutex);
        // The player is present but turns the request down, which scripts must be able to tell
        // from a player that is not running.
        fake.mode = FakeMprisPlayer::Mode::Refuse;
    }
    EXPECT_QEQ(run(probe()), QStringLiteral("error -1743"));
    {
        QMutexLocker lock(&fake.mutex);
        fake.mode = FakeMprisPlayer::Mode::Answer;
    }
    // The refusal is not remembered: the next script asks again and gets its answer.
    EXPECT_QEQ(run(probe()), QStringLiteral("playing"));
    // Gives up the bus name, as when the player quits. From here on every script must report that
    // the application is not running.
    fake.vanish();
    EXPECT_QEQ(run(probe()), QStringLiteral("error -600"));
    EXPECT_QEQ(run(stateQuery()), QStringLiteral("error -600"));
    // The script catches the error itself and returns its number, so a failing player does not
    // have to end the script.
    EXPECT_QEQ(tell(QStringLiteral("try\nplaypause\non error m number n\nreturn n\nend try")),
               QStringLiteral("-600"));
}

class ShortTimeoutTest : public FacadeFixture {
protected:
    // Waits half a second for an answer, so that the test of a silent player ends quickly. Calls
    // that are answered have to fit into the same time.
    ShortTimeoutTest() : FacadeFixture(std::chrono::milliseconds(500)) {}
};

TEST_F(ShortTimeoutTest, PlayerThatNeverAnswersTimesOutAndTheNextScriptRuns) {
    setPlayer({{QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")}});
    {
        QMutexLocker lock(&fake.mutex);
        fake.mode = FakeMprisPlayer::Mode::Hang;
    }
    // The wait must end with the timeout error and not block the test. A player that hangs gets
    // another number than one that has gone, which gives -600.
    EXPECT_QEQ(run(probe()), QStringLiteral("error -1712"));
    {
        QMutexLocker lock(&fake.mutex);
        fake.mode = FakeMprisPlayer::Mode::Answer;
    }
    // The unanswered call must not hold up or confuse the script after it, which gets the real
    // state.
    EXPECT_QEQ(run(probe()), QStringLiteral("paused"));
}

TEST(MusicApplicationNames, PlayerFromEnvironment) {
    // A variable that is set to nothing counts like one that is not set, so both lead to the
    // default player.
    qputenv("KELO_PLAYER", "");
    EXPECT_QEQ(MusicApplication::playerFromEnvironment(), QStringLiteral("kelo"));
    qputenv("KELO_PLAYER", "vlc");
    EXPECT_QEQ(MusicApplication::playerFromEnvironment(), QStringLiteral("vlc"));
    qunsetenv("KELO_PLAYER");
    EXPECT_QEQ(MusicApplication::playerFromEnvironment(), QStringLiteral("kelo"));
    // The name from the environment is the last part of the bus name, after the prefix that MPRIS
    // prescribes.
    EXPECT_QEQ(MusicApplication::serviceName(QStringLiteral("kelo")),
               QStringLiteral("org.mpris.MediaPlayer2.kelo"));
}

} // namespace
} // namespace kelo::music_app::testing

int main(int argc, char** argv) {
    // The application object has to exist before any test runs, since Qt's D-Bus connections and
    // event delivery depend on it. This is why the program has its own main().
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
