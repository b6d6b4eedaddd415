#pragma once

#include <QObject>
#include <QString>

#include <gst/gst.h>

#include <mutex>
#include <optional>

namespace kelo {

// One GStreamer playbin playing local files to a configurable sink, with gapless hand-over to a
// queued next file. UI thread only, except that about-to-finish runs on a streaming thread and
// touches nothing but the hand-over state under its lock.
class PlaybackEngine : public QObject {
    Q_OBJECT
public:
    // `sinkDescription` is a launch description ("fakesink sync=true"); empty means the default
    // sink. Check error() afterwards.
    explicit PlaybackEngine(const QString& sinkDescription, QObject* parent = nullptr);
    ~PlaybackEngine() override;
    PlaybackEngine(const PlaybackEngine&) = delete;
    PlaybackEngine& operator=(const PlaybackEngine&) = delete;

    // Empty when the pipeline was built.
    QString error() const { return error_; }

    // Drops whatever plays and loads `path`; `playing` false leaves it paused at the start.
    void load(const QString& path, bool playing);
    void play();
    void pause();
    // Back to the start of the loaded file, with the pipeline's resources released.
    void stop();
    // Releases the file altogether.
    void unload();

    qint64 positionUs() const;
    // The stream's length as the pipeline knows it, if it knows.
    std::optional<qint64> durationUs() const;
    void seek(qint64 us);
    void setVolume(double linear);

    // The file that follows the current one without a gap; none ends playback at the end.
    void setNext(std::optional<QString> path);

signals:
    // The queued next file has started in place of the one that ended.
    void advanced();
    // The current file played to its end and nothing followed.
    void finished();
    // The current file cannot be played; `duringHandover` when it was the queued next file that
    // failed before it started.
    void failed(const QString& message, bool duringHandover);
    // The length of the current stream became known.
    void durationChanged();

private:
    static void onAboutToFinish(GstElement* playbin, gpointer self);
    static GstBusSyncReply onBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    void drainBus();
    void handle(GstMessage* message);
    void setState(GstState state);
    void applyPendingSeek();

    GstElement* playbin_ = nullptr;
    QString error_;
    bool loaded_ = false;
    bool prerolled_ = false; // the loaded stream reached PAUSED at least once
    GstState target_ = GST_STATE_NULL;
    bool awaitingFirstStart_ = false; // the next stream-start is the loaded file's own
    std::optional<qint64> pendingSeekUs_;

    std::mutex handoverLock_;
    std::optional<QString> next_; // guarded by handoverLock_
    bool handedOver_ = false;     // guarded by handoverLock_
};

} // namespace kelo
