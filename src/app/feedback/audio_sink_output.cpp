#include "app/feedback/audio_sink_output.h"

#include <QAudioDevice>
#include <QAudioSink>

namespace kelo {

AudioSinkOutput::AudioSinkOutput(QObject* parent) : QObject(parent) {}

AudioSinkOutput::~AudioSinkOutput() {
    if (sink_) sink_->stop();
}

QAudioFormat AudioSinkOutput::format() {
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setChannelConfig(QAudioFormat::ChannelConfigMono);
    format.setSampleFormat(QAudioFormat::Float);
    return format;
}

bool AudioSinkOutput::start() {
    if (sink_) return true;
    if (!devices_) {
        devices_ = std::make_unique<QMediaDevices>();
        connect(devices_.get(), &QMediaDevices::audioOutputsChanged, this,
                &AudioSinkOutput::restart);
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    sink_ = std::make_unique<QAudioSink>(device, format());
    return true;
}

void AudioSinkOutput::restart() {
    if (!sink_) return;
    sink_->stop();
    sink_.reset();
    start();
}

bool AudioSinkOutput::play(const std::vector<float>& samples) {
    if (!start()) return false;
    // Stopping first makes the new sound cut off the one playing instead of queuing behind it.
    sink_->stop();
    buffer_.close();
    buffer_.setData(reinterpret_cast<const char*>(samples.data()),
                    static_cast<qsizetype>(samples.size() * sizeof(float)));
    buffer_.open(QIODevice::ReadOnly);
    sink_->start(&buffer_);
    if (sink_->error() == QAudio::NoError || sink_->error() == QAudio::UnderrunError) return true;
    // The output failed: drop this sound and open it afresh for the next one.
    sink_.reset();
    return false;
}

} // namespace kelo
