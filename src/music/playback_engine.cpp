#include "music/playback_engine.h"

#include "music/media_check.h"
#include "platform/files/byte_path.h"

#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <utility>

namespace kelo {

namespace {

constexpr guint kPlayFlagAudio = 0x2;
// A hand-over that never reports its end holds a stop back no longer than this.
constexpr auto kDrainWait = std::chrono::seconds(2);

QString takeErrorText(GError* error) {
    QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    g_clear_error(&error);
    return text;
}

QByteArray fileUri(const QString& path) {
    gchar* uri = gst_filename_to_uri(BytePath::toBytes(path).constData(), nullptr);
    QByteArray result(uri ? uri : "");
    g_free(uri);
    return result;
}

bool isPlayable(const QString& path) {
    return !checkPlayableFile(path);
}

} // namespace

PlaybackEngine::PlaybackEngine(const QString& sinkDescription, QObject* parent) : QObject(parent) {
    playbin_ = gst_element_factory_make("playbin", "kelo-player");
    if (!playbin_) {
        error_ = QStringLiteral("GStreamer has no playbin element (is gstreamer1.0-plugins-base "
                                "installed?)");
        return;
    }
    gst_object_ref_sink(playbin_);
    GstElement* output = makeOutput(sinkDescription);
    if (!output) return;
    g_object_set(playbin_, "audio-sink", output, nullptr);
    // No soft-volume flag: playbin's own volume element is made anew, and never freed, at every
    // file it loads (GStreamer 1.22), some 4 KB a track; the output's volume element stays.
    g_object_set(playbin_, "flags", kPlayFlagAudio, nullptr);
    g_signal_connect(playbin_, "about-to-finish", G_CALLBACK(&PlaybackEngine::onAboutToFinish),
                     this);
    g_signal_connect(playbin_, "element-added", G_CALLBACK(&PlaybackEngine::onElementAdded), this);
    GstBus* bus = gst_element_get_bus(playbin_);
    gst_bus_set_sync_handler(bus, &PlaybackEngine::onBusMessage, this, nullptr);
    gst_object_unref(bus);
}

GstElement* PlaybackEngine::makeOutput(const QString& sinkDescription) {
    GstElement* sink = nullptr;
    if (sinkDescription.trimmed().isEmpty()) {
        sink = gst_element_factory_make("autoaudiosink", nullptr);
        if (!sink) {
            error_ = QStringLiteral("GStreamer has no autoaudiosink element (is "
                                    "gstreamer1.0-plugins-good installed?)");
            return nullptr;
        }
    } else {
        GError* parseError = nullptr;
        sink =
            gst_parse_bin_from_description(sinkDescription.toUtf8().constData(), TRUE, &parseError);
        if (!sink) {
            error_ = QStringLiteral("cannot build the audio sink \"%1\": %2")
                         .arg(sinkDescription, takeErrorText(parseError));
            return nullptr;
        }
        g_clear_error(&parseError);
    }
    GstElement* output = gst_bin_new("kelo-output");
    volume_ = gst_element_factory_make("volume", "kelo-volume");
    if (!volume_) {
        gst_object_unref(gst_object_ref_sink(sink));
        gst_object_unref(gst_object_ref_sink(output));
        error_ = QStringLiteral("GStreamer has no volume element (is gstreamer1.0-plugins-base "
                                "installed?)");
        return nullptr;
    }
    gst_bin_add_many(GST_BIN(output), volume_, sink, nullptr);
    if (!gst_element_link(volume_, sink)) {
        gst_object_unref(gst_object_ref_sink(output));
        volume_ = nullptr;
        error_ = QStringLiteral("the audio sink \"%1\" takes no audio").arg(sinkDescription);
        return nullptr;
    }
    GstPad* input = gst_element_get_static_pad(volume_, "sink");
    gst_element_add_pad(output, gst_ghost_pad_new("sink", input));
    gst_object_unref(input);
    return output;
}

PlaybackEngine::~PlaybackEngine() {
    if (!playbin_) return;
    shutDownPipeline();
    GstBus* bus = gst_element_get_bus(playbin_);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(playbin_);
}

void PlaybackEngine::setState(GstState state) {
    // Leaving NULL starts the loaded file's stream anew; its stream-start is not a hand-over.
    if (target_ == GST_STATE_NULL && state != GST_STATE_NULL) awaitingFirstStart_ = true;
    target_ = state;
    if (state == GST_STATE_NULL)
        shutDownPipeline();
    else
        gst_element_set_state(playbin_, state);
    // Once in NULL no streaming thread is left; what the old run posted is now stale.
    if (state == GST_STATE_NULL) {
        prerolled_ = false;
        seekingToUs_.reset();
        ++generation_;
    }
}

void PlaybackEngine::shutDownPipeline() {
    if (!gate_.close(kDrainWait))
        std::fprintf(stderr, "kelo-music: a gapless hand-over did not finish within %lld s\n",
                     static_cast<long long>(kDrainWait.count()));
    gst_element_set_state(playbin_, GST_STATE_NULL);
    gate_.reopen();
}

void PlaybackEngine::load(std::size_t entry, const QString& path, bool playing) {
    if (!playbin_) return;
    setState(GST_STATE_NULL);
    playing_ = entry;
    playingPath_ = path;
    {
        std::lock_guard lock(handoverLock_);
        reading_ = entry;
        handedOver_.clear();
        seekAwaited_ = false;
    }
    pendingSeekUs_.reset();
    g_object_set(playbin_, "uri", fileUri(path).constData(), nullptr);
    loaded_ = true;
    setState(playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void PlaybackEngine::play() {
    if (playbin_ && loaded_) setState(GST_STATE_PLAYING);
}

void PlaybackEngine::pause() {
    if (playbin_ && loaded_) setState(GST_STATE_PAUSED);
}

void PlaybackEngine::stop() {
    if (!playbin_) return;
    setState(GST_STATE_NULL);
    pendingSeekUs_.reset();
    std::lock_guard lock(handoverLock_);
    reading_ = playing_;
    handedOver_.clear();
    seekAwaited_ = false;
}

void PlaybackEngine::unload() {
    stop();
    loaded_ = false;
}

qint64 PlaybackEngine::positionUs() const {
    if (!playbin_ || !loaded_ || target_ == GST_STATE_NULL) return 0;
    if (pendingSeekUs_) return *pendingSeekUs_;
    // Until a flushing seek has prerolled again the pipeline may still report the old position.
    if (seekingToUs_ && stillChanging()) return *seekingToUs_;
    gint64 ns = 0;
    if (!gst_element_query_position(playbin_, GST_FORMAT_TIME, &ns) || ns < 0) return 0;
    return ns / 1000;
}

std::optional<qint64> PlaybackEngine::durationUs() const {
    gint64 ns = 0;
    if (!playbin_ || !loaded_ || target_ == GST_STATE_NULL ||
        !gst_element_query_duration(playbin_, GST_FORMAT_TIME, &ns) || ns <= 0)
        return std::nullopt;
    return ns / 1000;
}

void PlaybackEngine::seek(qint64 us) {
    if (!playbin_ || !loaded_) return;
    // The next file is queued already: a seek now would start it at `us` in place of this one.
    if (handOverPending()) {
        takeBackHandOver(std::max<qint64>(us, 0));
        return;
    }
    pendingSeekUs_ = std::max<qint64>(us, 0);
    awaitSeek();
    if (target_ == GST_STATE_NULL) setState(GST_STATE_PAUSED);
    if (prerolled_) applyPendingSeek();
}

bool PlaybackEngine::stillChanging() const {
    return gst_element_get_state(playbin_, nullptr, nullptr, 0) == GST_STATE_CHANGE_ASYNC;
}

void PlaybackEngine::applyPendingSeek() {
    if (!pendingSeekUs_) return;
    const qint64 us = *pendingSeekUs_;
    pendingSeekUs_.reset();
    seekingToUs_.reset();
    if (gst_element_seek_simple(playbin_, GST_FORMAT_TIME,
                                GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                us * 1000))
        seekingToUs_ = us;
    std::lock_guard lock(handoverLock_);
    seekAwaited_ = false;
}

void PlaybackEngine::setVolume(double linear) {
    if (volume_) g_object_set(volume_, "volume", linear, nullptr);
}

void PlaybackEngine::setPlan(std::shared_ptr<const GaplessPlan> plan) {
    bool stale = false;
    {
        std::lock_guard lock(handoverLock_);
        plan_ = std::move(plan);
        // A file queued under the old plan that the new one does not put next is taken back.
        if (!handedOver_.empty())
            stale =
                playing_ >= plan_->after.size() || plan_->after[playing_] != handedOver_.front();
    }
    if (stale) takeBackHandOver(positionUs());
}

bool PlaybackEngine::handOverPending() {
    std::lock_guard lock(handoverLock_);
    return !handedOver_.empty();
}

void PlaybackEngine::takeBackHandOver(qint64 us) {
    // playbin cannot unqueue a file: the current one is loaded again and resumes at `us`.
    const GstState state = target_ == GST_STATE_PLAYING ? GST_STATE_PLAYING : GST_STATE_PAUSED;
    load(playing_, playingPath_, state == GST_STATE_PLAYING);
    pendingSeekUs_ = us;
    awaitSeek();
}

void PlaybackEngine::awaitSeek() {
    std::lock_guard lock(handoverLock_);
    seekAwaited_ = true;
}

void PlaybackEngine::onAboutToFinish(GstElement* playbin, gpointer self) {
    auto* engine = static_cast<PlaybackEngine*>(self);
    // The pipeline is going to NULL: no next file, so that playbin activates nothing meanwhile.
    if (!engine->gate_.isOpen()) return;
    std::lock_guard lock(engine->handoverLock_);
    const GaplessPlan* plan = engine->plan_.get();
    if (!plan || engine->reading_ >= plan->after.size()) return;
    // The stream ran out before a seek that is yet to come: the seek would start a file queued
    // now at its own offset. The stream runs out again after the seek, or ends.
    if (engine->seekAwaited_) return;
    // Files that vanished or cannot be played are passed over, so that no error cuts the track
    // that still plays; each entry is looked at once.
    std::optional<std::size_t> candidate = plan->after[engine->reading_];
    std::optional<std::size_t> next;
    for (std::size_t tries = 0; candidate && !next && tries < plan->paths.size(); ++tries) {
        if (*candidate >= plan->paths.size()) return;
        if (isPlayable(plan->paths[*candidate]))
            next = candidate;
        else
            candidate = plan->after[*candidate];
    }
    if (!next) return;
    g_object_set(playbin, "uri", fileUri(plan->paths[*next]).constData(), nullptr);
    engine->reading_ = *next;
    engine->handedOver_.push_back(*next);
}

void PlaybackEngine::onElementAdded(GstBin*, GstElement* element, gpointer self) {
    // playbin connects its own "drained" handler, which emits about-to-finish and then activates
    // the next file, once the source is in the bin: a handler connected here runs before it, one
    // connected after runs once it is done. A reused source keeps its handlers.
    static const char* const kHooked = "kelo-drained-hooked";
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "uridecodebin") != 0 ||
        g_object_get_data(G_OBJECT(element), kHooked))
        return;
    g_object_set_data(G_OBJECT(element), kHooked, self);
    g_signal_connect(element, "drained", G_CALLBACK(&PlaybackEngine::onDrainStarted), self);
    g_signal_connect_after(element, "drained", G_CALLBACK(&PlaybackEngine::onDrainEnded), self);
}

void PlaybackEngine::onDrainStarted(GstElement* uridecodebin, gpointer self) {
    // The pipeline is going to NULL: playbin must not set up a next file meanwhile.
    if (!static_cast<PlaybackEngine*>(self)->gate_.drainStarted())
        g_signal_stop_emission_by_name(uridecodebin, "drained");
}

void PlaybackEngine::onDrainEnded(GstElement*, gpointer self) {
    static_cast<PlaybackEngine*>(self)->gate_.drainEnded();
}

GstBusSyncReply PlaybackEngine::onBusMessage(GstBus*, GstMessage* message, gpointer self) {
    // A handler that drops a message owns it: each one is released here or by the UI thread.
    std::shared_ptr<GstMessage> held(message, &gst_message_unref);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_STREAM_START:
    case GST_MESSAGE_ASYNC_DONE:
    case GST_MESSAGE_DURATION_CHANGED:
        break;
    default:
        return GST_BUS_DROP;
    }
    // The message goes to the UI thread itself: popping the bus from there could run before the
    // message is queued and leave it unseen.
    auto* engine = static_cast<PlaybackEngine*>(self);
    const quint64 generation = engine->generation_.load();
    QMetaObject::invokeMethod(
        engine,
        [engine, held, generation] {
            if (generation == engine->generation_.load()) engine->handle(held.get());
        },
        Qt::QueuedConnection);
    return GST_BUS_DROP;
}

void PlaybackEngine::handle(GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        emit finished();
        break;
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        // A queued file that fails does so before its stream reaches the sink.
        std::size_t entry = playing_;
        {
            std::lock_guard lock(handoverLock_);
            if (!handedOver_.empty()) entry = handedOver_.back();
            handedOver_.clear();
        }
        emit failed(takeErrorText(error), entry);
        break;
    }
    case GST_MESSAGE_STREAM_START: {
        if (std::exchange(awaitingFirstStart_, false)) break;
        std::optional<std::size_t> started;
        {
            std::lock_guard lock(handoverLock_);
            if (!handedOver_.empty()) {
                started = handedOver_.front();
                handedOver_.pop_front();
            }
        }
        if (started) {
            playing_ = *started;
            {
                std::lock_guard lock(handoverLock_);
                if (plan_ && *started < plan_->paths.size()) playingPath_ = plan_->paths[*started];
            }
            emit advanced(*started);
        }
        break;
    }
    case GST_MESSAGE_ASYNC_DONE:
        prerolled_ = true;
        // This may be an earlier change's message, with the seek still on its way.
        if (!stillChanging()) seekingToUs_.reset();
        applyPendingSeek();
        emit durationChanged();
        break;
    case GST_MESSAGE_DURATION_CHANGED:
        emit durationChanged();
        break;
    default:
        break;
    }
}

} // namespace kelo
