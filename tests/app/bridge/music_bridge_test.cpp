/*
 * Drives MusicBridge without a real player: a fake compiler logs the scripts compiled and run and
 * gives the answers a test sets, a fake launcher counts launches, and a manual clock replaces the
 * pauses between probes. Operations return futures whose scripts run on the bridge's worker
 * thread, so a test awaits them before it reads the log. Unless a test sets a responder, scripts
 * succeed. The tests go from caching, error mapping and ordering to the scripts sent, and end with
 * the ensureRunning() loop, which play() goes through before it sends its own script.
 */
#include "app/bridge/music_bridge.h"
#include "app/bridge/music_scripts.h"
#include "fake_compiler.h"
#include "qt_print.h"
#include "support/event_loop.h"
#include "support/manual_clock.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <limits>

namespace kelo {
namespace {

using testing::FakeCompiler;
using Answer = FakeCompiler::Answer;

// Works on a State shared with the fixture, because the bridge owns the launcher itself while
// tests still need to set `running` beforehand and read `launches` afterwards.
class FakeLauncher final : public PlayerLauncher {
public:
    struct State {
        bool running = true;
        int launches = 0;
        // Empty means that launching succeeds.
        std::optional<MusicError> launchError;
        QString player = QStringLiteral("kelo");
    };
    explicit FakeLauncher(std::shared_ptr<State> state) : state_(std::move(state)) {}
    QFuture<bool> isRunning() override { return QtFuture::makeReadyFuture(state_->running); }
    std::optional<MusicError> launch() override {
        // The attempt counts even when it fails. `running` is left as it was, so after a launch it
        // is the responder's answers to the probes that decide when the player is up.
        ++state_->launches;
        return state_->launchError;
    }
    QString player() const override { return state_->player; }
    void usePlayer(const QString& player) override { state_->player = player; }

private:
    std::shared_ptr<State> state_;
};

class MusicBridgeTest : public ::testing::Test {
protected:
    MusicBridgeTest() {
        testing::application();
        bridge = std::make_unique<MusicBridge>(FakeCompiler::factory(log),
                                               std::make_unique<FakeLauncher>(launcher), clock);
    }

    template <class T> T await(QFuture<T> future) { return testing::await(std::move(future)); }

    // Drives ensureRunning: whenever a pause is pending, lets 250 ms pass.
    MusicStatus awaitWithPauses(QFuture<MusicStatus> future) {
        // Each turn waits until the future is finished or a pause is pending, and moves the clock
        // only in the second case. `pauses` is therefore the exact number of pauses the loop asked
        // for, however fast the worker runs.
        while (!future.isFinished()) {
            testing::spinUntil([&] { return future.isFinished() || clock.pendingCount() > 0; });
            if (clock.pendingCount() > 0) {
                clock.advance(MusicBridge::probePause);
                ++pauses;
            }
        }
        return future.result();
    }

    std::shared_ptr<FakeCompiler::Log> log = std::make_shared<FakeCompiler::Log>();
    std::shared_ptr<FakeLauncher::State> launcher = std::make_shared<FakeLauncher::State>();
    kelo::testing::ManualClock clock;
    int pauses = 0;
    // Declared last so that the bridge is destroyed before the clock and the shared states it was
    // given.
    std::unique_ptr<MusicBridge> bridge;
};

// Either part may be absent, which is not the same as an empty message; MapsErrors tells the two
// apart.
Answer failure(std::optional<qint64> number, std::optional<QString> message) {
    return script::Failure{number, std::move(message)};
}

TEST_F(MusicBridgeTest, CompilesCachedScriptsOnce) {
    await(bridge->run("one", true));
    await(bridge->run("one", true));
    await(bridge->run("two", false));
    await(bridge->run("two", false));
    await(bridge->run("three", false));
    await(bridge->run("three", true));
    await(bridge->run("three", true));
    // "one" is compiled once and reused, "two" is compiled for each run. The uncached run of
    // "three" leaves nothing behind, so the first cached run compiles it again and the last one
    // reuses that: five compiles for seven runs.
    EXPECT_EQ(log->compiledCopy(), QStringList({"one", "two", "two", "three", "three"}));
    EXPECT_EQ(log->executedCopy().size(), 7);
}

TEST_F(MusicBridgeTest, FailedCachedScriptStaysCached) {
    log->setResponder([](const QString&) { return failure(-1728, "Can't get it."); });
    EXPECT_FALSE(await(bridge->run("s", true)).ok());
    EXPECT_FALSE(await(bridge->run("s", true)).ok());
    EXPECT_EQ(log->compiledCopy(), QStringList({"s"}));
    // An error while running does not drop the compiled object: the first one made from "s" served
    // both runs.
    EXPECT_EQ(log->objectsRun.value("s#1"), 2);
}

TEST_F(MusicBridgeTest, MapsErrors) {
    struct Case {
        Answer answer;
        MusicError expected;
    };
    // A missing number becomes -1 and a missing message the general text, each independently of
    // the other. An empty message is kept as it is, and the smallest 64-bit number must come
    // through without narrowing.
    const std::vector<Case> cases = {
        {failure(-1743, "The session bus refused the call to the player: denied"),
         {-1743, "The session bus refused the call to the player: denied"}},
        {failure(-1728, std::nullopt), {-1728, "AppleScript error"}},
        {failure(std::nullopt, "Something broke"), {-1, "Something broke"}},
        {failure(std::nullopt, std::nullopt), {-1, "AppleScript error"}},
        {failure(std::numeric_limits<qint64>::min(), ""), {std::numeric_limits<qint64>::min(), ""}},
    };
    for (const Case& c : cases) {
        log->setResponder([answer = c.answer](const QString&) { return answer; });
        const auto result = await(bridge->run("x", false));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.expected);
        // The same answer goes through tell() as well, so both ways of sending a script must map
        // it alike.
        const auto told = await(bridge->tell("y"));
        ASSERT_FALSE(told.ok());
        EXPECT_EQ(told.error(), c.expected);
    }

    // From here on the compile itself fails, so the responder left from the last case plays no
    // part.
    log->uncompilable.insert("bad");
    for (bool cached : {false, true}) {
        const auto result = await(bridge->run("bad", cached));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), (MusicError{-1, "Couldn't compile script"}));
    }
    EXPECT_EQ(log->compiledCopy().count("bad"), 2); // a failed compile is not cached
}

TEST_F(MusicBridgeTest, ReturnsTheDescriptorUnchanged) {
    // A nested value with a zero byte in it. The explicit length is needed, since without it the
    // byte array would end at that zero and be empty.
    const auto value = script::Descriptor::list(
        {script::Descriptor::text("a"), script::Descriptor::data(QByteArray("\x00\x01", 2))});
    log->setResponder([value](const QString&) { return Answer(value); });
    const auto result = await(bridge->run("x", true));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), value);
}

TEST_F(MusicBridgeTest, RunsScriptsInOrderOnTheNamedWorker) {
    std::vector<QFuture<MusicResult<script::Descriptor>>> futures;
    QStringList sent;
    for (int i = 0; i < 50; ++i) {
        sent << QString::number(i);
        // Even numbers use the cache and odd ones do not. All fifty are sent before any is
        // awaited, so the order in the log comes from the bridge and not from the waiting.
        futures.push_back(bridge->run(sent.back(), i % 2 == 0));
    }
    for (auto& future : futures)
        await(future);
    EXPECT_EQ(log->executedCopy(), sent);

    const QThread& worker = bridge->runner().thread();
    EXPECT_EQ(worker.objectName(), "kelo.applescript");
    EXPECT_NE(&worker, QThread::currentThread());
    // The kernel keeps 15 characters of a thread's name.
    QStringList names;
    // Linux has one directory here for each thread of the process, with the thread's name in
    // `comm`. The name is followed by a newline, hence the trimming.
    for (const QString& task :
         QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm("/proc/self/task/" + task + "/comm");
        if (comm.open(QIODevice::ReadOnly)) names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    // The full name has 16 characters, one too many, so the kernel's copy reads "kelo.applescrip".
    EXPECT_TRUE(names.contains(QStringLiteral("kelo.applescript").left(15)))
        << names.join(",").toStdString();
}

TEST_F(MusicBridgeTest, OperationsSendTheirScripts) {
    await(bridge->setVolume(150));
    await(bridge->setShuffle(true));
    await(bridge->setPosition(0.75));
    await(bridge->tell("playpause"));
    await(bridge->snapshot());
    await(bridge->snapshot());
    await(bridge->currentArtwork());
    // A volume of 150 is held to 100. The position goes out as a division of whole thousandths,
    // 0.75 as 750 / 1000, so the script has no decimal fraction in it. The playpause script is
    // written out in full, which pins the form of the tell block itself.
    EXPECT_EQ(
        log->executedCopy(),
        QStringList({music_scripts::tellSource("set sound volume to 100"),
                     music_scripts::tellSource("set shuffle enabled to true"),
                     music_scripts::tellSource("set player position to (750 / 1000)"),
                     "tell application \"Music\"\nplaypause\nend tell", music_scripts::stateQuery(),
                     music_scripts::stateQuery(), music_scripts::artworkQuery()}));
    // Only the state query is cached.
    EXPECT_EQ(log->compiledCopy().count(music_scripts::stateQuery()), 1);
    // Seven runs but six compiles, as the second snapshot reuses the first one's script.
    EXPECT_EQ(log->compiledCopy().size(), 6);
}

TEST_F(MusicBridgeTest, RejectsPositionsThatAreNoNumber) {
    for (double bad : {std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), 1e300}) {
        // The first two have no whole number of thousandths, and 1e300 * 1000 is far beyond a
        // 64-bit integer. Each must come back as an error without a script having run.
        const auto status = await(bridge->setPosition(bad));
        EXPECT_FALSE(status.ok());
    }
    EXPECT_TRUE(log->executedCopy().isEmpty());
}

TEST_F(MusicBridgeTest, SnapshotAndArtworkReadTheirAnswers) {
    log->setResponder([](const QString& source) -> Answer {
        if (source == music_scripts::artworkQuery())
            return script::Descriptor::data(QByteArray("not an image"));
        return script::Descriptor::list(
            {script::Descriptor::text("paused"), script::Descriptor::integer(150)});
    });
    const auto snapshot = await(bridge->snapshot());
    ASSERT_TRUE(snapshot.ok());
    // The integer is in hundredths, so 150 is read as 1.5. The answer holds only two fields; the
    // rest come out as zero, false or empty instead of making the snapshot fail.
    EXPECT_EQ(snapshot.value(), (PlaybackSnapshot{"paused", 1.5, 0, false, "", std::nullopt}));
    // The script succeeded, but its bytes are no image, which counts as no artwork.
    EXPECT_EQ(await(bridge->currentArtwork()), std::nullopt);

    log->setResponder([](const QString&) { return failure(-600, "Music isn't running."); });
    const auto failed = await(bridge->snapshot());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), (MusicError{-600, "Music isn't running."}));
    // A snapshot passes the player's error on, whereas artwork gives the same empty result for a
    // failure as for unusable data.
    EXPECT_EQ(await(bridge->currentArtwork()), std::nullopt);
}

TEST_F(MusicBridgeTest, EnsureRunningProbesOnceWhenTheplayerAnswers) {
    const auto status = awaitWithPauses(bridge->ensureRunning());
    EXPECT_TRUE(status.ok());
    EXPECT_EQ(log->executedCopy(), QStringList({music_scripts::probe()}));
    EXPECT_EQ(launcher->launches, 0);
    EXPECT_EQ(pauses, 0);
}

TEST_F(MusicBridgeTest, EnsureRunningGivesUpAfterFortyProbes) {
    log->setResponder([](const QString&) { return failure(-1712, "timed out"); });
    const auto status = awaitWithPauses(bridge->ensureRunning());
    ASSERT_FALSE(status.ok());
    // The probes' own error, -1712, is replaced by a general one once the attempts are used up.
    EXPECT_EQ(status.error(), (MusicError{-1, "Music didn't respond"}));
    EXPECT_EQ(log->executedCopy().size(), 40);
    // A pause follows every failed probe, the fortieth included, so 40 * 250 ms = 10 s pass on the
    // clock before the bridge gives up.
    EXPECT_EQ(pauses, 40);
    // A player that is running but does not answer is not launched again.
    EXPECT_EQ(launcher->launches, 0);
}

TEST_F(MusicBridgeTest, EnsureRunningEndsWhenCancelledDuringAPause) {
    log->setResponder([](const QString&) { return failure(-600, "not running"); });
    QFuture<MusicStatus> future = bridge->ensureRunning();
    // A pending pause means that the first probe has failed and the loop is waiting to try again,
    // which is the moment to cancel it.
    ASSERT_TRUE(testing::spinUntil([&] { return clock.pendingCount() > 0; }));
    future.cancel();
    // Ending the pause after the cancel brings the loop to the point where it would otherwise
    // probe again.
    clock.advance(MusicBridge::probePause);
    ASSERT_TRUE(testing::spinUntil([&] { return future.isFinished(); }));
    EXPECT_TRUE(future.isCanceled());
    // The condition is never true, so this runs the event loop for the full 50 ms and gives a
    // stray second probe time to reach the log.
    testing::spinUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(log->executedCopy().size(), 1);
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(MusicBridgeTest, EnsureRunningLaunchesAndWaitsForTheAnswer) {
    launcher->running = false;
    int probes = 0;
    log->setResponder([&probes](const QString&) {
        return ++probes < 3 ? failure(-600, "not yet")
                            : Answer(script::Descriptor::constant("stopped"));
    });
    const auto status = awaitWithPauses(bridge->ensureRunning());
    EXPECT_TRUE(status.ok());
    // The launcher goes on reporting `running` as false, yet there is one launch only: after it,
    // the probes alone decide.
    EXPECT_EQ(launcher->launches, 1);
    EXPECT_EQ(probes, 3);
    // Pauses follow failed probes only: the first two fail and the third answers, so there are
    // two.
    EXPECT_EQ(pauses, 2);
}

TEST_F(MusicBridgeTest, PlayAfterAFailedLaunchSendsNothing) {
    launcher->running = false;
    launcher->launchError = MusicError{-1, "Couldn't find kelo-music"};
    const auto status = awaitWithPauses(bridge->play(PlayRequest::shuffleAll()));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), (MusicError{-1, "Couldn't find kelo-music", true}));
    // A failed launch ends the attempt at once: neither a probe nor the play script is sent, and
    // no pause is begun.
    EXPECT_TRUE(log->executedCopy().isEmpty());
    EXPECT_EQ(pauses, 0);
}

TEST_F(MusicBridgeTest, PlayProbesThenSendsTheBody) {
    const auto request = PlayRequest::libraryTrack("00000000000000AA");
    log->setResponder([](const QString& source) {
        // An empty descriptor is enough for a probe, since what counts is that the script did not
        // fail, not the value it returned.
        return source == music_scripts::probe() ? Answer(script::Descriptor())
                                                : failure(-1728, "Can't get track.");
    });
    const auto status = awaitWithPauses(bridge->play(request));
    ASSERT_FALSE(status.ok());
    // Unlike a probe's error, that of the play script is passed on with its own number and
    // message.
    EXPECT_EQ(status.error(), (MusicError{-1728, "Can't get track."}));
    EXPECT_EQ(log->executedCopy(),
              QStringList({music_scripts::probe(),
                           music_scripts::tellSource(music_scripts::playBody(request))}));
}

TEST_F(MusicBridgeTest, PlayWhenThePlayerNeverAnswersSendsOnlyProbes) {
    log->setResponder([](const QString&) { return failure(-600, "gone"); });
    const auto status = awaitWithPauses(bridge->play(PlayRequest::shuffleAll()));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, "Music didn't respond");
    // The list is the probe forty times over. The play script is not in it, so a player that comes
    // back late finds no request to act on.
    EXPECT_EQ(log->executedCopy(), QStringList(QList<QString>(40, music_scripts::probe())));
}

} // namespace
} // namespace kelo
