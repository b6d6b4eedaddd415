#pragma once

#include "app/feedback/audio_stream.h"
#include "app/feedback/sound_output.h"
#include "app/feedback/sound_server.h"

#include <QAudioFormat>
#include <QObject>
#include <functional>
#include <memory>

class QMediaDevices;

namespace kelo {

// Sound output on the default audio output. Nothing touches the audio system before the first
// sound played while a sound server runs; the stream is then opened, reopened after a failure
// and whenever the system's audio outputs change; without a sound server or an output device
// sounds are dropped silently. UI thread only (Qt
// Multimedia renders on its own thread).
class AudioSinkOutput final : public QObject, public SoundOutput {
    Q_OBJECT

public:
    // Opens a stream on the current default output; null when there is none.
    using OpenStream = std::function<std::unique_ptr<AudioStream>()>;

    // Whether a sound server can be reached; asked before each sound while none could.
    using ServerCheck = std::function<bool()>;

    // QAudioSink on the system's default output, following the changes QMediaDevices reports,
    // once `serverReachable` says a sound server runs.
    explicit AudioSinkOutput(
        ServerCheck serverReachable = [] { return soundServerReachable(); },
        QObject* parent = nullptr);
    // Streams from `open`; the caller reports output changes through outputsChanged().
    explicit AudioSinkOutput(OpenStream open, QObject* parent = nullptr);
    ~AudioSinkOutput() override;

    bool play(const std::vector<float>& samples) override;
    // The outputs changed: an open stream is reopened on the default output at once.
    void outputsChanged();

    static QAudioFormat format();

private:
    OpenStream open_;
    ServerCheck serverReachable_;
    bool followSystem_ = false;
    std::unique_ptr<QMediaDevices> devices_;
    std::unique_ptr<AudioStream> stream_;
};

} // namespace kelo
