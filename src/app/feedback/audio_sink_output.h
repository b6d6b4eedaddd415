#pragma once

#include "app/feedback/sound_output.h"

#include <QAudioFormat>
#include <QBuffer>
#include <QMediaDevices>
#include <QObject>
#include <memory>

class QAudioSink;

namespace kelo {

// Sound output through QAudioSink on the default audio output. Nothing touches the audio system
// before the first sound; the sink is then opened, reopened after a failure and whenever the
// system's audio outputs change; without an output device sounds are dropped silently. UI thread
// only (Qt Multimedia renders on its own thread).
class AudioSinkOutput final : public QObject, public SoundOutput {
    Q_OBJECT

public:
    explicit AudioSinkOutput(QObject* parent = nullptr);
    ~AudioSinkOutput() override;

    bool play(const std::vector<float>& samples) override;

    static QAudioFormat format();

private:
    bool start();
    void restart();

    std::unique_ptr<QMediaDevices> devices_;
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

} // namespace kelo
