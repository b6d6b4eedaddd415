#include "music/playback_engine.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <utility>

namespace kelo {

namespace {

constexpr guint kPlayFlagAudio = 0x2;
constexpr guint kPlayFlagSoftVolume = 0x10;

QString takeErrorText(GError* error) {
    QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    g_clear_error(&error);
    return text;
}

QByteArray fileUri(const QString& path) {
    gchar* uri = gst_filename_to_uri(QFile::encodeName(path).constData(), nullptr);
    QByteArray result(uri ? uri : "");
    g_free(uri);
    return result;
}

bool isRegularFile(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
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
    if (!sinkDescription.trimmed().isEmpty()) {
        GError* parseError = nullptr;
        GstElement* sink =
            gst_parse_bin_from_description(sinkDescription.toUtf8().constData(), TRUE, &parseError);
        if (!sink) {
            error_ = QStringLiteral("cannot build the audio sink \"%1\": %2")
                         .arg(sinkDescription, takeErrorText(parseError));
            return;
        }
        g_clear_error(&parseError);
        g_object_set(playbin_, "audio-sink", sink, nullptr);
    }
    g_object_set(playbin_, "flags", kPlayFlagAudio | kPlayFlagSoftVolume, nullptr);
    g_signal_connect(playbin_, "about-to-finish", G_CALLBACK(&PlaybackEngine::onAboutToFinish),
                     this);
    GstBus* bus = gst_element_get_bus(playbin_);
    gst_bus_set_sync_handler(bus, &PlaybackEngine::onBusMessage, this, nullptr);
    gst_object_unref(bus);
}

PlaybackEngine::~PlaybackEngine() {
    if (!playbin_)
        return;
    gst_element_set_state(playbin_, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(playbin_);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(playbin_);
}

void PlaybackEngine::setState(GstState state) {
    // Leaving NULL starts the loaded file's stream anew; its stream-start is not a hand-over.
    if (target_ == GST_STATE_NULL && state != GST_STATE_NULL)
        awaitingFirstStart_ = true;
    target_ = state;
    if (state == GST_STATE_NULL)
        prerolled_ = false;
    gst_element_set_state(playbin_, state);
}

void PlaybackEngine::load(const QString& path, bool playing) {
    if (!playbin_)
        return;
    setState(GST_STATE_NULL);
    {
        std::lock_guard lock(handoverLock_);
        handedOver_ = false;
    }
    pendingSeekUs_.reset();
    g_object_set(playbin_, "uri", fileUri(path).constData(), nullptr);
    loaded_ = true;
    setState(playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void PlaybackEngine::play() {
    if (playbin_ && loaded_)
        setState(GST_STATE_PLAYING);
}

void PlaybackEngine::pause() {
    if (playbin_ && loaded_)
        setState(GST_STATE_PAUSED);
}

void PlaybackEngine::stop() {
    if (!playbin_)
        return;
    setState(GST_STATE_NULL);
    pendingSeekUs_.reset();
    std::lock_guard lock(handoverLock_);
    handedOver_ = false;
}

void PlaybackEngine::unload() {
    stop();
    loaded_ = false;
}

qint64 PlaybackEngine::positionUs() const {
    if (!playbin_ || !loaded_ || target_ == GST_STATE_NULL)
        return 0;
    if (pendingSeekUs_)
        return *pendingSeekUs_;
    gint64 ns = 0;
    if (!gst_element_query_position(playbin_, GST_FORMAT_TIME, &ns) || ns < 0)
        return 0;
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
    if (!playbin_ || !loaded_)
        return;
    pendingSeekUs_ = std::max<qint64>(us, 0);
    if (target_ == GST_STATE_NULL)
        setState(GST_STATE_PAUSED);
    if (prerolled_)
        applyPendingSeek();
}

void PlaybackEngine::applyPendingSeek() {
    if (!pendingSeekUs_)
        return;
    const gint64 ns = *pendingSeekUs_ * 1000;
    pendingSeekUs_.reset();
    gst_element_seek_simple(playbin_, GST_FORMAT_TIME,
                            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), ns);
}

void PlaybackEngine::setVolume(double linear) {
    if (playbin_)
        g_object_set(playbin_, "volume", linear, nullptr);
}

void PlaybackEngine::setNext(std::optional<QString> path) {
    std::lock_guard lock(handoverLock_);
    next_ = std::move(path);
}

void PlaybackEngine::onAboutToFinish(GstElement* playbin, gpointer self) {
    auto* engine = static_cast<PlaybackEngine*>(self);
    std::lock_guard lock(engine->handoverLock_);
    // A file that vanished since it was queued is left to the end-of-stream path, which skips it.
    if (!engine->next_ || !isRegularFile(*engine->next_))
        return;
    g_object_set(playbin, "uri", fileUri(*engine->next_).constData(), nullptr);
    engine->next_.reset();
    engine->handedOver_ = true;
}

GstBusSyncReply PlaybackEngine::onBusMessage(GstBus*, GstMessage* message, gpointer self) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_STREAM_START:
    case GST_MESSAGE_ASYNC_DONE:
    case GST_MESSAGE_DURATION_CHANGED: {
        auto* engine = static_cast<PlaybackEngine*>(self);
        QMetaObject::invokeMethod(engine, &PlaybackEngine::drainBus, Qt::QueuedConnection);
        return GST_BUS_PASS;
    }
    default:
        return GST_BUS_DROP;
    }
}

void PlaybackEngine::drainBus() {
    GstBus* bus = gst_element_get_bus(playbin_);
    while (GstMessage* message = gst_bus_pop(bus)) {
        handle(message);
        gst_message_unref(message);
    }
    gst_object_unref(bus);
}

void PlaybackEngine::handle(GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        emit finished();
        break;
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        bool handedOver = false;
        {
            std::lock_guard lock(handoverLock_);
            std::swap(handedOver, handedOver_);
        }
        emit failed(takeErrorText(error), handedOver);
        break;
    }
    case GST_MESSAGE_STREAM_START: {
        if (std::exchange(awaitingFirstStart_, false))
            break;
        bool handedOver = false;
        {
            std::lock_guard lock(handoverLock_);
            std::swap(handedOver, handedOver_);
        }
        if (handedOver)
            emit advanced();
        break;
    }
    case GST_MESSAGE_ASYNC_DONE:
        prerolled_ = true;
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
