/*
 * Checks the way from a setting to a sound or a haptic tap, one layer at a time. The synthesis
 * tests recompute samples by hand from the noise seed. The settings tests drive a real Feedback
 * whose sound output and haptic performer just record what reaches them. The socket tests lay out
 * a temporary folder to decide whether a sound server counts as reachable, and the AudioSinkOutput
 * tests replace the server check or the stream opener with lambdas, apart from one that uses the
 * machine's own device. The sounds are told apart by their frame counts, 396 for a click and 220
 * for a tick.
 */
#include "app/feedback/audio_sink_output.h"
#include "app/feedback/feedback.h"
#include "app/feedback/sound_server.h"
#include "app/feedback/sound_synthesis.h"
#include "app/settings/app_settings.h"
#include "platform/defaults/defaults_store.h"
#include "platform/haptics/recording_haptic_performer.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelo::testing {
namespace {

// QCoreApplication keeps references to argc and argv for as long as it lives, so both are static
// rather than local. The first call creates the instance and later calls return the same one, as a
// process may hold just one application object at a time.
QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "feedback-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

TEST(SoundSynthesis, BuffersHaveTheirLengthsAndStartFromTheSeed) {
    struct Case {
        SoundShape shape;
        std::size_t frames;
    };
    const Case cases[] = {{tickShape, 220}, {clickShape, 396}};
    // The first state after the seed 12345, and the centred noise drawn from it.
    const std::uint32_t firstState = 87628868;
    // The unsigned arithmetic wraps at 32 bits: the full result is 21562465348, and taking away 5
    // times 2^32 leaves 87628868.
    EXPECT_EQ(12345U * 1664525U + 1013904223U, firstState);
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so dividing by 2^24 gives a
    // value from 0 up to but not including 1. Here 342300 / 16777216 is about 0.0204, which the
    // next line centres to a noise of about -0.959.
    const float u = static_cast<float>(firstState >> 8) / 16777216.0F;
    const float firstNoise = u + u - 1.0F;

    for (const Case& c : cases) {
        const std::vector<float> samples = synthesizeSound(c.shape);
        ASSERT_EQ(samples.size(), c.frames);
        // At frame 0 the sine is 0 and the envelope is 1, so the noise alone remains: -0.959 *
        // 0.35 is about -0.336 before the gain.
        EXPECT_FLOAT_EQ(samples[0], (0.0F * 0.8F + firstNoise * 0.35F) * 1.0F * c.shape.gain);
        EXPECT_EQ(synthesizeSound(c.shape), samples) << "each sound starts from the same seed";

        // Loudest at its start, the envelope down to about 3 percent by the last frame.
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::abs(s));
        // Tone and noise each stay within -1 and 1, so their mix cannot exceed 0.8 + 0.35 = 1.15
        // times the gain.
        EXPECT_LE(peak, c.shape.gain * 1.15F);
        // For the tick, frame 219 comes 4.97 ms in; with the 1.4 ms decay used in the next test,
        // exp(-3.55) is about 0.029, just under the 0.035 allowed here.
        EXPECT_LE(std::abs(samples.back()), c.shape.gain * 1.15F * 0.035F);
    }
}

TEST(SoundSynthesis, SecondSampleMixesToneAndNoise) {
    const std::vector<float> tick = synthesizeSound(tickShape);
    const double t = 1.0 / 44100.0;
    // The generator steps once per frame, so the second sample needs the second state. The tone,
    // decay and gain are written out as numbers instead of being read from tickShape, so changing
    // the shape makes this test fail.
    std::uint32_t state = 12345;
    state = state * 1664525U + 1013904223U;
    state = state * 1664525U + 1013904223U;
    const float u = static_cast<float>(state >> 8) / 16777216.0F;
    const auto tone = static_cast<float>(std::sin(2 * M_PI * 2600 * t));
    const auto envelope = static_cast<float>(std::exp(-t / 0.0014));
    EXPECT_FLOAT_EQ(tick[1], (tone * 0.8F + (u + u - 1) * 0.35F) * envelope * 0.22F);
}

// Stands in for the audio device. It keeps just the length of each buffer, which is enough to tell
// a click from a tick and to check their order.
class RecordingOutput final : public SoundOutput {
public:
    bool play(const std::vector<float>& samples) override {
        played.push_back(samples.size());
        return true;
    }
    std::vector<std::size_t> played; // frame counts
};

// The members are built from top to bottom and each depends on those above it: the store's file
// lies in dir, settings reads the store, and feedback is given settings, output and haptics.
// Reordering them would hand out objects that do not exist yet.
class FeedbackSettings : public ::testing::Test {
protected:
    FeedbackSettings() { app(); }
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath("defaults.json")};
    AppSettings settings{store};
    RecordingOutput output;
    RecordingHapticPerformer haptics;
    Feedback feedback{settings, output, haptics};
};

TEST_F(FeedbackSettings, SoundAndTapFollowTheirSettingsIndependently) {
    struct Case {
        bool sound;
        bool taps;
        std::vector<std::size_t> played;
        std::vector<HapticPattern> performed;
    };
    const Case cases[] = {
        {true, true, {396, 220}, {HapticPattern::levelChange, HapticPattern::alignment}},
        {false, true, {}, {HapticPattern::levelChange, HapticPattern::alignment}},
        {true, false, {396, 220}, {}},
        {false, false, {}, {}},
    };
    // One Feedback serves all four cases, so it has to look at the settings on each click and
    // tick; values copied at construction would fail from the second case on.
    for (const Case& c : cases) {
        settings.setClickSound(c.sound);
        settings.setHaptics(c.taps);
        output.played.clear();
        haptics.performed.clear();
        feedback.click();
        feedback.tick();
        EXPECT_EQ(output.played, c.played) << c.sound << c.taps;
        EXPECT_EQ(haptics.performed, c.performed) << c.sound << c.taps;
    }
}

// A run without a window keeps quiet whatever the settings say; the taps are not sounds.
TEST_F(FeedbackSettings, AQuietFeedbackPlaysNoSound) {
    // The settings are untouched here, so the taps expected below also rely on haptics being on in
    // a fresh store.
    feedback.keepQuiet();
    feedback.click();
    feedback.tick();
    EXPECT_TRUE(output.played.empty());
    EXPECT_EQ(haptics.performed,
              (std::vector<HapticPattern>{HapticPattern::levelChange, HapticPattern::alignment}));
}

// A listening Unix socket at `path`, as a sound server leaves one; closed with the object.
class UnixSocket {
public:
    explicit UnixSocket(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(path);
        // The address starts zeroed and at most one byte less than the field is copied, so the
        // path stays terminated.
        std::strncpy(address.sun_path, bytes.constData(), sizeof(address.sun_path) - 1);
        // The checks stop at the first failure, so bind never sees a bad descriptor. Binding
        // creates the socket file, and closing the descriptor does not remove it; that is left to
        // the temporary folder.
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(fd_, 1) == 0;
    }
    ~UnixSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return ok_; }

private:
    int fd_;
    bool ok_ = false;
};

TEST(SoundServer, FoundByItsVariableOrItsSocket) {
    QTemporaryDir dir;
    const QString runtime = dir.filePath("runtime");
    const QString noSocket = dir.filePath("none");
    // Binding does not create parent folders, so the pulse folder must exist before the per-user
    // socket is made further down.
    ASSERT_TRUE(QDir().mkpath(runtime + "/pulse"));
    const QString systemSocket = dir.filePath("system.socket");
    const UnixSocket server(systemSocket);
    ASSERT_TRUE(server.ok());
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case {
        QString pulseServer;
        QString runtime;
        QString systemSocket;
        bool reachable;
    };
    // A server variable with text in it is enough, though nothing listens at the path named here,
    // while one of blanks counts as unset. Without it a real socket has to be found: a runtime
    // folder lacking pulse/native, an ordinary file and a folder all fail.
    const Case cases[] = {
        {"", "", noSocket, false},
        {"", runtime, noSocket, false},
        {"unix:/somewhere/native", "", noSocket, true},
        {"  ", "", noSocket, false},
        {"", "", systemSocket, true},
        {"", "", plain.fileName(), false},
        {"", "", dir.path(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(soundServerReachable(c.pulseServer, c.runtime, c.systemSocket), c.reachable)
            << c.pulseServer.toStdString() << " " << c.runtime.toStdString() << " "
            << c.systemSocket.toStdString();

    // The per-user socket in the runtime folder.
    const UnixSocket user(runtime + "/pulse/native");
    ASSERT_TRUE(user.ok());
    EXPECT_TRUE(soundServerReachable("", runtime, noSocket));
}

TEST(AudioSinkOutput, WithoutASoundServerEachSoundIsDroppedAndAsksAgain) {
    app();
    int asked = 0;
    // The check is counted to show that a negative answer is not remembered: two sounds ask twice,
    // so a server that starts later can still be found.
    AudioSinkOutput output([&asked] {
        ++asked;
        return false;
    });
    const std::vector<float> click = synthesizeSound(clickShape);
    EXPECT_FALSE(output.play(click));
    EXPECT_FALSE(output.play(click));
    EXPECT_EQ(asked, 2);
}

TEST(AudioSinkOutput, PlaysWhereThereIsAnOutputAndDropsSilentlyWhereNot) {
    app();
    AudioSinkOutput output;
    const bool hasDevice = !QMediaDevices::defaultAudioOutput().isNull();
    const std::vector<float> click = synthesizeSound(clickShape);
    // The second sound cuts off the first; without a device each one tries again.
    EXPECT_EQ(output.play(click), hasDevice);
    EXPECT_EQ(output.play(click), hasDevice);
    QCoreApplication::processEvents();
}

// Streams that record what they play, on an output that the test plugs in, breaks and changes.
class FakeOutputs {
public:
    // A stream reports to its FakeOutputs even from its destructor, so each test declares the
    // FakeOutputs before the AudioSinkOutput, which is then destroyed first. A failing play is
    // still recorded in played before it returns false.
    class Stream final : public AudioStream {
    public:
        Stream(FakeOutputs& outputs, int number) : outputs_(outputs), number_(number) {}
        ~Stream() override { outputs_.closed.push_back(number_); }
        bool play(const std::vector<float>& samples) override {
            outputs_.played.push_back({number_, samples.size()});
            return !outputs_.failing;
        }

    private:
        FakeOutputs& outputs_;
        int number_;
    };

    AudioSinkOutput::OpenStream opener() {
        return [this]() -> std::unique_ptr<AudioStream> {
            // The attempt is counted before the presence check, so failed attempts use up numbers
            // too: after two failures the first working stream is number 3.
            ++opened;
            if (!present) return nullptr;
            return std::make_unique<Stream>(*this, opened);
        };
    }

    bool present = true;
    bool failing = false;
    int opened = 0;                                  // attempts to open a stream
    std::vector<std::pair<int, std::size_t>> played; // stream number, frames
    std::vector<int> closed;                         // stream numbers
};

TEST(AudioSinkOutputStreams, OpensOnTheFirstSoundAndPlaysEachFromItsStart) {
    FakeOutputs outputs;
    AudioSinkOutput output(outputs.opener());
    EXPECT_EQ(outputs.opened, 0);
    const std::vector<float> click = synthesizeSound(clickShape), tick = synthesizeSound(tickShape);
    EXPECT_TRUE(output.play(click));
    EXPECT_TRUE(output.play(tick));
    EXPECT_EQ(outputs.opened, 1);
    EXPECT_EQ(outputs.played, (std::vector<std::pair<int, std::size_t>>{{1, 396}, {1, 220}}));
}

TEST(AudioSinkOutputStreams, WithoutAnOutputEachSoundTriesAgain) {
    FakeOutputs outputs;
    outputs.present = false;
    AudioSinkOutput output(outputs.opener());
    const std::vector<float> click = synthesizeSound(clickShape);
    EXPECT_FALSE(output.play(click));
    EXPECT_FALSE(output.play(click));
    EXPECT_EQ(outputs.opened, 2);
    output.outputsChanged(); // nothing open, nothing to reopen
    EXPECT_EQ(outputs.opened, 2);

    outputs.present = true;
    EXPECT_TRUE(output.play(click));
    EXPECT_EQ(outputs.played, (std::vector<std::pair<int, std::size_t>>{{3, 396}}));
}

TEST(AudioSinkOutputStreams, AFailedOutputIsDroppedAndOpenedAfreshForTheNextSound) {
    FakeOutputs outputs;
    AudioSinkOutput output(outputs.opener());
    const std::vector<float> click = synthesizeSound(clickShape);
    outputs.failing = true;
    EXPECT_FALSE(output.play(click));
    EXPECT_EQ(outputs.closed, std::vector<int>{1});
    outputs.failing = false;
    EXPECT_TRUE(output.play(click));
    EXPECT_EQ(outputs.opened, 2);
    EXPECT_EQ(outputs.played.back(), (std::pair<int, std::size_t>{2, 396}));
}

TEST(AudioSinkOutputStreams, AnOutputChangeReopensTheStreamAtOnce) {
    FakeOutputs outputs;
    AudioSinkOutput output(outputs.opener());
    const std::vector<float> tick = synthesizeSound(tickShape);
    ASSERT_TRUE(output.play(tick));
    output.outputsChanged();
    EXPECT_EQ(outputs.closed, std::vector<int>{1});
    EXPECT_EQ(outputs.opened, 2);
    EXPECT_TRUE(output.play(tick));
    EXPECT_EQ(outputs.played.back(), (std::pair<int, std::size_t>{2, 220}));

    // The new default output is gone too: the next sound tries again.
    outputs.present = false;
    // This closes stream 2 and makes attempt 3, which finds nothing. The next sound makes attempt
    // 4 in vain, and the one after it succeeds as stream 5.
    output.outputsChanged();
    EXPECT_FALSE(output.play(tick));
    outputs.present = true;
    EXPECT_TRUE(output.play(tick));
    EXPECT_EQ(outputs.played.back(), (std::pair<int, std::size_t>{5, 220}));
}

} // namespace
} // namespace kelo::testing
