#include "app/feedback/audio_sink_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace kelo {
namespace {

class SinkStream final : public AudioStream {
public:
    explicit SinkStream(const QAudioDevice& device) : sink_(device, AudioSinkOutput::format()) {}
    ~SinkStream() override { sink_.stop(); }

    bool play(const std::vector<float>& samples) override {
        // Stopping first makes the new sound cut off the one playing instead of queuing behind it.
        sink_.stop();
        buffer_.close();
        buffer_.setData(reinterpret_cast<const char*>(samples.data()),
                        static_cast<qsizetype>(samples.size() * sizeof(float)));
        buffer_.open(QIODevice::ReadOnly);
        sink_.start(&buffer_);
        return sink_.error() == QAudio::NoError || sink_.error() == QAudio::UnderrunError;
    }

private:
    QBuffer buffer_;
    QAudioSink sink_; // after the buffer it reads, so that it goes first
};

std::unique_ptr<AudioStream> openDefaultOutput() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return nullptr;
    return std::make_unique<SinkStream>(device);
}

} // namespace

AudioSinkOutput::AudioSinkOutput(ServerCheck serverReachable, QObject* parent)
    : QObject(parent), open_(openDefaultOutput), serverReachable_(std::move(serverReachable)),
      followSystem_(true) {}

AudioSinkOutput::AudioSinkOutput(OpenStream open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {}

AudioSinkOutput::~AudioSinkOutput() = default;

QAudioFormat AudioSinkOutput::format() {
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setChannelConfig(QAudioFormat::ChannelConfigMono);
    format.setSampleFormat(QAudioFormat::Float);
    return format;
}

bool AudioSinkOutput::play(const std::vector<float>& samples) {
    if (followSystem_ && !devices_) {
        // Qt's audio backend complains on standard error when it finds no server to talk to.
        if (!serverReachable_()) return false;
        devices_ = std::make_unique<QMediaDevices>();
        connect(devices_.get(), &QMediaDevices::audioOutputsChanged, this,
                &AudioSinkOutput::outputsChanged);
    }
    if (!stream_) stream_ = open_();
    if (!stream_) return false;
    if (stream_->play(samples)) return true;
    // The output failed: drop this sound and open it afresh for the next one.
    stream_.reset();
    return false;
}

void AudioSinkOutput::outputsChanged() {
    if (!stream_) return;
    stream_.reset();
    stream_ = open_();
}

} // namespace kelo
