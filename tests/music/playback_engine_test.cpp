// The playback engine in this process, its GStreamer objects counted by the leaks tracer.
#include "music/playback_engine.h"
#include "music/player_service.h"
#include "music_fixture.h"
#include "support/event_loop.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <thread>

namespace kelo {
namespace {

using namespace std::chrono_literals;

// Live messages and tag lists as the leaks tracer knows them; -1 when no tracer runs.
int liveMessagesAndTags() {
    GList* tracers = gst_tracing_get_active_tracers();
    int count = -1;
    for (GList* t = tracers; t; t = t->next) {
        if (g_strcmp0(G_OBJECT_TYPE_NAME(t->data), "GstLeaksTracer") != 0) continue;
        GstStructure* live = nullptr;
        g_signal_emit_by_name(t->data, "get-live-objects", &live);
        const GValue* list = live ? gst_structure_get_value(live, "live-objects-list") : nullptr;
        count = list ? int(gst_value_list_get_size(list)) : 0;
        // Not freed: GStreamer 1.22 lists the objects without taking references of its own, so
        // freeing the list would release objects that the pipeline still owns.
        static_cast<void>(live);
    }
    g_list_free_full(tracers, gst_object_unref);
    return count;
}

class PlaybackEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The tracer must be named before GStreamer starts; only these two kinds are counted.
        qputenv("GST_TRACERS", "leaks(GstMessage,GstTagList)");
        gst_init(nullptr, nullptr);
    }
    void SetUp() override {
        testing::application();
        ASSERT_TRUE(dir.isValid());
        good = test::makeAudioFile(dir.filePath("tone.wav"), 0.3);
        QFile noise(dir.filePath("noise.mp3"));
        ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
        noise.write(QByteArray(16 * 1024, '\x5a'));
        bad = noise.fileName();
        connect();
    }
    void connect() {
        QObject::connect(&engine, &PlaybackEngine::durationChanged, [this] { ++durations; });
        QObject::connect(&engine, &PlaybackEngine::failed, [this] { ++failures; });
        QObject::connect(&engine, &PlaybackEngine::finished, [this] { ++finishes; });
        QObject::connect(&engine, &PlaybackEngine::advanced, [this] { ++advances; });
    }
    // One good file until it prerolled, then one undecodable file until it failed.
    void cycle() {
        const int d = durations, f = failures;
        engine.load(0, good, true);
        ASSERT_TRUE(testing::spinUntil([&] { return durations > d; }, 10s));
        engine.load(0, bad, true);
        ASSERT_TRUE(testing::spinUntil([&] { return failures > f; }, 10s));
    }

    QTemporaryDir dir;
    QString good, bad;
    PlaybackEngine engine{QStringLiteral("fakesink sync=false")};
    int durations = 0, failures = 0, finishes = 0, advances = 0;
};

TEST_F(PlaybackEngineTest, ReleasesEveryMessageAndTagList) {
    ASSERT_TRUE(engine.error().isEmpty()) << engine.error().toStdString();
    ASSERT_GE(liveMessagesAndTags(), 0) << "GStreamer's leaks tracer is not available";
    for (int i = 0; i < 3; ++i)
        cycle();
    testing::spinUntil([] { return false; }, 100ms);
    const int settled = liveMessagesAndTags();

    for (int i = 0; i < 20; ++i)
        cycle();
    // Gapless hand-overs along a list of three, to the end.
    auto plan = std::make_shared<GaplessPlan>();
    plan->paths = {good, good, good};
    plan->after = {1, 2, std::nullopt};
    for (int i = 0; i < 5; ++i) {
        engine.setPlan(plan);
        const int a = advances, e = finishes;
        engine.load(0, good, true);
        ASSERT_TRUE(testing::spinUntil([&] { return finishes > e; }, 10s));
        EXPECT_EQ(advances - a, 2);
    }
    cycle();
    testing::spinUntil([] { return false; }, 100ms);
    // What the pipeline holds for the file it plays, and no more for each file it played.
    EXPECT_LE(liveMessagesAndTags(), settled + 4);
}

// Loading while playbin hands a short file over to the next one once hung inside playbin now and
// then: the pipeline went to NULL while a streaming thread set up the next file. Each load lands
// a little later in the chain of 0.1 s files than the one before, so that some land inside a
// hand-over; one that hangs never announces its duration.
TEST_F(PlaybackEngineTest, LoadsDuringGaplessHandOversNeverHang) {
    const QString shortFile = test::makeAudioFile(dir.filePath("short.wav"), 0.1);
    constexpr std::size_t kChain = 8;
    constexpr int kLoads = 400;
    auto plan = std::make_shared<GaplessPlan>();
    for (std::size_t i = 0; i < kChain; ++i) {
        plan->paths.push_back(shortFile);
        plan->after.push_back(i + 1 < kChain ? std::optional<std::size_t>(i + 1) : std::nullopt);
    }
    engine.setPlan(plan);
    for (int i = 0; i < kLoads; ++i) {
        const int before = durations;
        engine.load(0, shortFile, true);
        ASSERT_TRUE(testing::spinUntil([&] { return durations > before; }, 10s)) << "load " << i;
        // Not a wait for anything: it moves the next load along the chain.
        testing::spinUntil([] { return false; }, std::chrono::milliseconds(i % 5));
    }
}

TEST_F(PlaybackEngineTest, ATrackWhoseTagsAreSlowIsAnnouncedWithinTheHold) {
    const QString song = test::makeAudioFile(dir.filePath("long.wav"), 3.0);
    PlaybackEngine realTime(QStringLiteral("fakesink sync=true"));
    std::atomic<bool> answered{false};
    PlayerService service(
        realTime,
        [&answered](const QString&) {
            while (!answered) // a file on a disk that does not answer
                std::this_thread::sleep_for(5ms);
            TrackFacts facts;
            facts.title = QStringLiteral("Late Title");
            return facts;
        },
        nullptr, nullptr);
    struct Answer {
        std::atomic<bool>& flag;
        ~Answer() { flag = true; } // before the service waits for its readers
    } answerAtEnd{answered};
    int metadataChanges = 0;
    QObject::connect(
        &service, &PlayerService::playerPropertiesChanged,
        [&](const QStringList& names) { metadataChanges += names.contains("Metadata"); });
    std::optional<std::optional<MediaError>> opened;
    service.openUri(QUrl::fromLocalFile(song).toString(),
                    [&](std::optional<MediaError> error) { opened = error; });
    ASSERT_TRUE(testing::spinUntil([&] { return opened.has_value(); }, 10s));
    ASSERT_FALSE(*opened);
    EXPECT_EQ(metadataChanges, 0);
    // Announced once, without the tags, while they are still being read.
    ASSERT_TRUE(testing::spinUntil([&] { return metadataChanges > 0; }, 10s));
    testing::spinUntil([] { return false; }, 200ms);
    EXPECT_EQ(metadataChanges, 1);
    EXPECT_EQ(service.metadata().value("xesam:title").toString(), "long");
    // The tags that come later are announced when they come.
    answered = true;
    ASSERT_TRUE(testing::spinUntil([&] { return metadataChanges > 1; }, 10s));
    EXPECT_EQ(service.metadata().value("xesam:title").toString(), "Late Title");
}

} // namespace
} // namespace kelo
