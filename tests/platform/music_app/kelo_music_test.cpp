// The facade driving the real kelo-music, playing generated files into a silent sink.
#include "core/format.h"
#include "music_scripts.h"
#include "platform/files/byte_path.h"
#include "platform/library/music_folder_library.h"
#include "platform/library/persistent_id.h"
#include "platform/library/playlist_file.h"
#include "platform/music_app/folder_library_source.h"
#include "platform/music_app/music_application.h"
#include "platform/script/comparison.h"
#include "platform/script/script.h"
#include "support/deep_folders.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace kelo::music_app::testing {
namespace {

// With audiotestsrc's defaults of 1024 samples a buffer at 44100 Hz, 860 buffers are 880640
// samples, or 19.97 seconds. QProcess::execute waits for the tool and returns a negative number
// when it cannot be started, so a missing gst-launch-1.0 also gives false.
bool makeSong(const QString& path, int frequency) {
    return QProcess::execute(QStringLiteral("gst-launch-1.0"),
                             {QStringLiteral("-q"), QStringLiteral("audiotestsrc"),
                              QStringLiteral("num-buffers=860"),
                              QStringLiteral("freq=%1").arg(frequency), QStringLiteral("!"),
                              QStringLiteral("audioconvert"), QStringLiteral("!"),
                              QStringLiteral("vorbisenc"), QStringLiteral("!"),
                              QStringLiteral("oggmux"), QStringLiteral("!"),
                              QStringLiteral("filesink"), QStringLiteral("location=") + path}) == 0;
}

// The song files are made once for the suite, because encoding them is slow work, while each test
// gets its own library, facade and player process. Tests share the data folder, so a queue
// playlist written by one is still there for the next.
class KeloMusicTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new QTemporaryDir;
        const QString base = root_->path();
        for (const char* sub : {"Music", "config", "cache", "data"})
            QDir(base).mkpath(QString::fromLatin1(sub));
        // These go into this process's environment and are inherited by kelo-music, so the facade
        // and the player are given the same folders. They have to be set before SetUp builds the
        // library and starts the player.
        qputenv("KELO_LIBRARY", QDir(base).filePath(QStringLiteral("Music")).toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(base).filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CACHE_HOME", QDir(base).filePath(QStringLiteral("cache")).toUtf8());
        qputenv("XDG_DATA_HOME", QDir(base).filePath(QStringLiteral("data")).toUtf8());
        // Without this variable the facade picks the player name "kelo", which is the bus name
        // startPlayer waits for.
        qunsetenv("KELO_PLAYER");
        songs_ = new QStringList;
        // Songs 1 to 5 get tones of 300 to 700 Hz and land at indexes 0 to 4 of songs_.
        for (int i = 1; i <= 5; ++i) {
            const QString path = QDir(base).filePath(QStringLiteral("Music/song%1.ogg").arg(i));
            ASSERT_TRUE(makeSong(path, 200 + 100 * i));
            songs_->append(PersistentID::canonicalPath(path));
        }
        // Song 6: a file and a folder whose names are not UTF-8 (Latin-1 bytes, a stray 0xFF).
        const QByteArray folder = QFile::encodeName(base) + "/Music/\xe9t\xe9";
        const QByteArray named = folder + "/caf\xe9 \xff.ogg";
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        // The encoder is given a plain name, and rename then works on the raw bytes with no text
        // conversion between. Both names lie under the same temporary folder, since rename cannot
        // cross file systems.
        const QString made = QDir(base).filePath(QStringLiteral("song6.ogg"));
        ASSERT_TRUE(makeSong(made, 900));
        ASSERT_EQ(::rename(QFile::encodeName(made).constData(), named.constData()), 0);
        // This is index 5, the only entry whose path needs BytePath to keep its bytes.
        songs_->append(PersistentID::canonicalPath(BytePath::fromBytes(named)));
        // A result that tests true means the write failed. Mix lists songs 3, 1 and 5, so its
        // order differs from the library's.
        ASSERT_FALSE(PlaylistFile::write(QDir(base).filePath(QStringLiteral("Music/Mix.m3u8")),
                                         {songs_->at(2), songs_->at(0), songs_->at(4)}));
    }
    static void TearDownTestSuite() {
        // QTemporaryDir cannot remove names that are not UTF-8.
        kelo::testing::RemovedTree(QFile::encodeName(root_->path()) + "/Music/\xe9t\xe9");
        // root_ is deleted last, because its destructor removes whatever is left of the folder.
        delete songs_;
        delete root_;
    }

    void SetUp() override {
        // GTEST_SKIP leaves SetUp at once and the test body does not run. TearDown still does, and
        // finds a player that was never started.
        const QString bin = qEnvironmentVariable("KELO_MUSIC_BIN");
        if (bin.isEmpty() || !QFileInfo(bin).isExecutable())
            GTEST_SKIP() << "kelo-music is not built";
        // Each object is built on the one before it, and the members are declared in the same
        // order, so they are destroyed from the facade back to the library.
        library_ = std::make_unique<MusicFolderLibrary>();
        source_ = std::make_unique<FolderLibrarySource>(*library_);
        music_ = std::make_unique<MusicApplication>(*source_);
        environment_.add(QStringLiteral("Music"), *music_);
        startPlayer();
    }

    // Waiting for the end matters: the next test starts its player under the same bus name. A test
    // that already ended the player itself skips this.
    void TearDown() override {
        if (player_.state() != QProcess::NotRunning) {
            player_.kill();
            player_.waitForFinished(5000);
        }
    }

    void startPlayer() {
        player_.setProgram(qEnvironmentVariable("KELO_MUSIC_BIN"));
        // The player's error output appears in the test's own, which helps when it fails to start.
        player_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player_.start();
        ASSERT_TRUE(player_.waitForStarted(5000));
        QElapsedTimer waited;
        waited.start();
        auto* bus = QDBusConnection::sessionBus().interface();
        // A started process is not yet a reachable player, so this polls for its bus name every 20
        // ms for up to 10 seconds. The assertion after the loop tells a found name from a timeout.
        while (!bus->isServiceRegistered(QStringLiteral("org.mpris.MediaPlayer2.kelo")) &&
               waited.elapsed() < 10000)
            QThread::msleep(20);
        ASSERT_TRUE(bus->isServiceRegistered(QStringLiteral("org.mpris.MediaPlayer2.kelo")));
    }

    // Runs on the calling thread, unlike the fixture with the fake player: here the player answers
    // from its own process and does not need this thread.
    std::variant<script::Descriptor, script::Failure> execute(const QString& source) {
        const script::CompiledScript script(source, environment_);
        return script.execute(environment_);
    }

    QString tell(const QString& body) {
        const auto outcome = execute(QStringLiteral("tell application \"Music\"\n") + body +
                                     QStringLiteral("\nend tell"));
        // The message is part of the text, so a failed comparison shows why the script failed and
        // not just its number.
        if (auto* f = std::get_if<script::Failure>(&outcome))
            return QStringLiteral("error %1 %2")
                .arg(f->number.value_or(0))
                .arg(f->message.value_or(QString()));
        return script::literalForm(std::get<script::Descriptor>(outcome));
    }

    // The state query's answer once `done` holds for it (or the last one after 10 s).
    script::Descriptor stateWhen(const std::function<bool(const script::Descriptor&)>& done) {
        // Every round runs the whole query again, 50 ms apart. A failed query is passed over and
        // last keeps the latest good answer. A timeout is not reported here, so callers repeat the
        // condition as expectations, which then print the value that was actually seen.
        QElapsedTimer waited;
        waited.start();
        script::Descriptor last;
        while (waited.elapsed() < 10000) {
            const auto outcome = execute(stateQuery());
            if (auto* d = std::get_if<script::Descriptor>(&outcome)) {
                last = *d;
                if (done(last)) return last;
            }
            QThread::msleep(50);
        }
        return last;
    }

    // Positions count from 1. The tests here use 1 for the player state, 2 for the position and 9
    // for the length in centiseconds, 3 to 5 for volume, shuffle and repeat, 6 for the name, 10
    // for the persistent ID, 12 for the track's index and 13 for the number of tracks. A missing
    // item reads as empty text.
    static QString item(const script::Descriptor& d, int i) {
        const auto value = d.at(i);
        return value ? value->stringValue() : QString();
    }
    // Takes an index into songs_, counted from 0: id(1) belongs to song2.ogg.
    static QString id(int song) {
        return QString::fromStdString(PersistentID::ofPath(songs_->at(song)));
    }

    static QTemporaryDir* root_;
    static QStringList* songs_;
    std::unique_ptr<MusicFolderLibrary> library_;
    std::unique_ptr<FolderLibrarySource> source_;
    std::unique_ptr<MusicApplication> music_;
    script::Environment environment_;
    QProcess player_;
};

QTemporaryDir* KeloMusicTest::root_ = nullptr;
QStringList* KeloMusicTest::songs_ = nullptr;

TEST_F(KeloMusicTest, PlaysLibraryTracksPlaylistsAndQueues) {
    // A library track.
    EXPECT_EQ(tell(QStringLiteral("play (first track of library playlist 1 whose persistent ID "
                                  "is %1)")
                       .arg(quoted(id(1))))
                  .toStdString(),
              "missing value");
    script::Descriptor state = stateWhen([](const script::Descriptor& d) {
        // The length is known a moment after playing starts.
        return item(d, 1) == QLatin1String("playing") && item(d, 10) == id(1) &&
               item(d, 9) != QLatin1String("0");
    });
    EXPECT_EQ(item(state, 1).toStdString(), "playing");
    EXPECT_EQ(item(state, 10).toStdString(), id(1).toStdString());
    // 1900 leaves some room below the 1997 centiseconds that were generated.
    EXPECT_GT(state.at(9)->int32Value().value_or(0), 1900); // about 20 s, in centiseconds

    // Track 3 of a playlist plays alone.
    const QString mix = QString::fromStdString(
        PersistentID::ofPath(QDir(root_->path()).filePath(QStringLiteral("Music/Mix.m3u8"))));
    EXPECT_EQ(tell(QStringLiteral("play track 3 of (first user playlist whose persistent ID is %1)")
                       .arg(quoted(mix)))
                  .toStdString(),
              "missing value");
    // Mix's third entry is song 5, index 4. A track count of 1 shows that the player was given
    // just that file and not the playlist around it.
    state = stateWhen([](const script::Descriptor& d) { return item(d, 10) == id(4); });
    EXPECT_EQ(item(state, 10).toStdString(), id(4).toStdString());
    EXPECT_EQ(item(state, 13).toStdString(), "1");

    // The whole playlist from its start.
    EXPECT_EQ(
        tell(
            QStringLiteral("play (first user playlist whose persistent ID is %1)").arg(quoted(mix)))
            .toStdString(),
        "missing value");
    // Mix starts with song 3, index 2, which is now track 1 of 3.
    state = stateWhen([](const script::Descriptor& d) { return item(d, 10) == id(2); });
    EXPECT_EQ(item(state, 10).toStdString(), id(2).toStdString());
    EXPECT_EQ(item(state, 12).toStdString(), "1");
    EXPECT_EQ(item(state, 13).toStdString(), "3");

    // A queue of five songs starting at the second, rotated as the bridge sends it.
    QStringList ids;
    // These are indexes into songs_, so the queue runs song 2, 3, 4, 5, 1.
    for (int i : {1, 2, 3, 4, 0})
        ids.append(id(i));
    // The value of the script depends on its last statement, so only the absence of an error is
    // checked.
    EXPECT_FALSE(tell(queueBody(ids)).startsWith(QLatin1String("error")));
    const QString queueFile =
        QDir(root_->path()).filePath(QStringLiteral("data/kelo/playlists/Kelo Queue.m3u8"));
    // The file has to keep the rotated order, because the player takes its track order from it.
    EXPECT_EQ(
        PlaylistFile::read(queueFile).entries,
        (QStringList{songs_->at(1), songs_->at(2), songs_->at(3), songs_->at(4), songs_->at(0)}));
    state = stateWhen([](const script::Descriptor& d) {
        // The count is part of the condition, so the wait ends only when the five-track queue has
        // taken the place of Mix with its three.
        return item(d, 10) == id(1) && item(d, 13) == QLatin1String("5");
    });
    EXPECT_EQ(item(state, 10).toStdString(), id(1).toStdString());
    EXPECT_EQ(item(state, 12).toStdString(), "1");
    EXPECT_EQ(item(state, 13).toStdString(), "5");
    EXPECT_EQ(tell(QStringLiteral("next track")).toStdString(), "missing value");
    // The second entry of the queue is song 3, index 2, and it reports position 2.
    state = stateWhen([](const script::Descriptor& d) { return item(d, 10) == id(2); });
    EXPECT_EQ(item(state, 12).toStdString(), "2");
}

TEST_F(KeloMusicTest, NamesThatAreNotUtf8PlayAsTheSongTheLibraryKnows) {
    // The library's identifier is the hash of the name's own bytes.
    const QByteArray bytes = BytePath::toBytes(songs_->at(5));
    // Makes sure first that the stored path still gives back the raw bytes. Otherwise the
    // identifier below would be compared with the hash of a damaged name.
    ASSERT_TRUE(bytes.endsWith("/\xe9t\xe9/caf\xe9 \xff.ogg")) << bytes.toStdString();
    EXPECT_EQ(id(5).toStdString(), Format::hexID(PersistentID::fnv1a64(bytes.toStdString())));
    // Each byte that is not valid UTF-8 is shown as one replacement character, U+FFFD, written
    // here as its three bytes ef bf bd. The quotation marks belong to the text, because tell
    // returns the literal form of a string.
    const QString shown = QString::fromUtf8("\"caf\xef\xbf\xbd \xef\xbf\xbd\"");
    EXPECT_EQ(tell(QStringLiteral("name of (first track of library playlist 1 whose persistent ID "
                                  "is %1)")
                       .arg(quoted(id(5)))),
              shown);

    EXPECT_EQ(tell(QStringLiteral("play (first track of library playlist 1 whose persistent ID "
                                  "is %1)")
                       .arg(quoted(id(5))))
                  .toStdString(),
              "missing value");
    script::Descriptor state = stateWhen([](const script::Descriptor& d) {
        // Seeing this identifier in the player's state means that the file's address came back
        // from the player with its bytes intact, since the identifier depends on every one of
        // them.
        return item(d, 1) == QLatin1String("playing") && item(d, 10) == id(5);
    });
    EXPECT_EQ(item(state, 1).toStdString(), "playing");
    EXPECT_EQ(item(state, 10).toStdString(), id(5).toStdString());
    // The state item is the plain string, so the marks are added to match the literal form.
    EXPECT_EQ(u'"' + item(state, 6) + u'"', shown);

    // Through the queue playlist, which names it by its bytes and which the player reads.
    EXPECT_FALSE(tell(queueBody({id(0), id(5)})).startsWith(QLatin1String("error")));
    const QString queueFile =
        QDir(root_->path()).filePath(QStringLiteral("data/kelo/playlists/Kelo Queue.m3u8"));
    // Reading the file back must yield the same strings as songs_, including the one that carries
    // raw bytes.
    EXPECT_EQ(PlaylistFile::read(queueFile).entries, (QStringList{songs_->at(0), songs_->at(5)}));
    state = stateWhen([](const script::Descriptor& d) {
        return item(d, 10) == id(0) && item(d, 13) == QLatin1String("2");
    });
    EXPECT_EQ(item(state, 13).toStdString(), "2");
    EXPECT_EQ(tell(QStringLiteral("next track")).toStdString(), "missing value");
    // Going to the next track makes the player open the entry it read from the playlist file
    // itself, not an address sent by the facade.
    state = stateWhen([](const script::Descriptor& d) { return item(d, 10) == id(5); });
    EXPECT_EQ(item(state, 10).toStdString(), id(5).toStdString());
    EXPECT_EQ(item(state, 12).toStdString(), "2");
}

TEST_F(KeloMusicTest, SettingsRoundTripAndAVanishedPlayer) {
    EXPECT_EQ(tell(QStringLiteral("play (first track of library playlist 1 whose persistent ID "
                                  "is %1)")
                       .arg(quoted(id(0))))
                  .toStdString(),
              "missing value");
    // Only the wait counts here, so the result is dropped: the position set below needs a track
    // that is already playing.
    stateWhen([](const script::Descriptor& d) { return item(d, 1) == QLatin1String("playing"); });
    // All four settings go in one script. The position 5000 / 1000 is 5 seconds, or 500 in the
    // state's centiseconds.
    EXPECT_FALSE(
        tell(QStringLiteral("set sound volume to 30\nset shuffle enabled to true\nset song "
                            "repeat to one\nset player position to (5000 / 1000)"))
            .startsWith(QLatin1String("error")));
    // The position gets a lower bound only, as the song plays on between queries. 480 allows the
    // player to land up to 0.2 seconds before the 5 seconds asked for.
    script::Descriptor state = stateWhen([](const script::Descriptor& d) {
        return item(d, 3) == QLatin1String("30") && item(d, 4) == QLatin1String("true") &&
               item(d, 5) == QLatin1String("one") && d.at(2)->int32Value().value_or(0) >= 480;
    });
    EXPECT_EQ(item(state, 3).toStdString(), "30");
    EXPECT_EQ(item(state, 4).toStdString(), "true");
    EXPECT_EQ(item(state, 5).toStdString(), "one");
    EXPECT_GE(state.at(2)->int32Value().value_or(0), 480);
    EXPECT_EQ(tell(QStringLiteral("playpause")).toStdString(), "missing value");
    // The track was playing, so playpause must turn it to paused.
    state = stateWhen(
        [](const script::Descriptor& d) { return item(d, 1) == QLatin1String("paused"); });
    EXPECT_EQ(item(state, 1).toStdString(), "paused");

    // A player that stops answering and then dies while a call is pending.
    ::kill(pid_t(player_.processId()), SIGSTOP);
    // A second thread does the killing because this one is blocked inside execute. The 300 ms give
    // the script time to send its call to the stopped process. SIGKILL also ends a process that is
    // stopped.
    std::thread killer([this] {
        QThread::msleep(300);
        ::kill(pid_t(player_.processId()), SIGKILL);
    });
    QElapsedTimer timer;
    timer.start();
    // A stopped process keeps its bus name, so the call is delivered and stays pending. When the
    // process dies, the bus drops the name, and the script must fail with applicationNotRunning
    // instead of waiting any longer.
    const auto pending = execute(probe());
    killer.join();
    ASSERT_TRUE(std::holds_alternative<script::Failure>(pending));
    EXPECT_EQ(std::get<script::Failure>(pending).number, script::errors::applicationNotRunning);
    // The 300 ms before the kill are included in this limit.
    EXPECT_LT(timer.elapsed(), 2500);
    // Lets QProcess notice the end of the process, since startPlayer starts the same object again
    // and it must not be running then.
    player_.waitForFinished(5000);

    // The next script is not stuck behind it, and a new player is found again.
    timer.restart();
    // Nobody owns the bus name now, so the query must fail with the same error, again within the
    // limit.
    const auto outcome = execute(stateQuery());
    ASSERT_TRUE(std::holds_alternative<script::Failure>(outcome));
    EXPECT_EQ(std::get<script::Failure>(outcome).number, script::errors::applicationNotRunning);
    EXPECT_LT(timer.elapsed(), 2500);
    startPlayer();
    // The facade is the same object that saw the old player die, yet it reaches the new one. "as
    // text" makes the state a string, hence the quotation marks.
    EXPECT_EQ(tell(QStringLiteral("return player state as text")).toStdString(), "\"stopped\"");
}

} // namespace
} // namespace kelo::music_app::testing

int main(int argc, char** argv) {
    // Created before the tests run, because QProcess and the D-Bus classes expect an application
    // object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
