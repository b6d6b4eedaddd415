#pragma once

#include "music/hand_over_gate.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <deque>
#include <gst/gst.h>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kelo {

// What follows each entry of the track list, for hand-overs decided on the streaming thread.
struct GaplessPlan {
    std::vector<QString> paths;                    // by entry
    std::vector<std::optional<std::size_t>> after; // by entry: the entry that follows it
};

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

    // Drops whatever plays and loads entry `entry` of the plan, at `path`; `playing` false leaves
    // it paused at the start.
    void load(std::size_t entry, const QString& path, bool playing);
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

    // What follows what from now on; files already handed to the pipeline stay queued.
    void setPlan(std::shared_ptr<const GaplessPlan> plan);

signals:
    // Entry `entry` has started, without a gap, in place of the one that ended.
    void advanced(std::size_t entry);
    // The current file played to its end and nothing followed.
    void finished();
    // Entry `entry` cannot be played (the current one, or one queued after it).
    void failed(const QString& message, std::size_t entry);
    // The length of the current stream became known.
    void durationChanged();

private:
    // The audio sink behind a volume element of ours, or null with error_ set.
    GstElement* makeOutput(const QString& sinkDescription);
    static void onAboutToFinish(GstElement* playbin, gpointer self);
    static void onElementAdded(GstBin* playbin, GstElement* element, gpointer self);
    static void onDrainStarted(GstElement* uridecodebin, gpointer self);
    static void onDrainEnded(GstElement* uridecodebin, gpointer self);
    static GstBusSyncReply onBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    void handle(GstMessage* message);
    void setState(GstState state);
    // Takes the pipeline to NULL once no hand-over is being set up on a streaming thread.
    void shutDownPipeline();
    void applyPendingSeek();
    bool handOverPending();
    // Drops the queued next file by loading the playing one again at `us`.
    void takeBackHandOver(qint64 us);
    // Holds hand-overs back until applyPendingSeek() has sent the seek asked for.
    void awaitSeek();
    // Whether the pipeline is between states, as while a flushing seek prerolls.
    bool stillChanging() const;

    GstElement* playbin_ = nullptr;
    GstElement* volume_ = nullptr; // owned by the output bin inside playbin_
    QString error_;
    bool loaded_ = false;
    bool prerolled_ = false; // the loaded stream reached PAUSED at least once
    GstState target_ = GST_STATE_NULL;
    bool awaitingFirstStart_ = false;     // the next stream-start is the loaded file's own
    std::optional<qint64> pendingSeekUs_; // asked for before the stream could seek
    std::optional<qint64> seekingToUs_;   // sent to the pipeline, which has not settled there yet

    std::atomic<quint64> generation_{0}; // counts runs of the pipeline from NULL
    std::size_t playing_ = 0;            // the entry whose stream reached the sink last
    QString playingPath_;                // its file

    std::mutex handoverLock_;
    std::shared_ptr<const GaplessPlan> plan_; // guarded by handoverLock_
    std::size_t reading_ = 0;                 // guarded: the entry the source reads
    std::deque<std::size_t> handedOver_;      // guarded: queued entries not yet started
    bool seekAwaited_ = false;                // guarded: a seek is asked for and not yet sent
    HandOverGate gate_;
};

} // namespace kelo
