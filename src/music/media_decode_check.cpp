/*
 * Prerolls a throwaway playbin on one file and reads the verdict from its bus and its sink.
 * checkDecodable() builds the pipeline around a fakesink and sets it to PAUSED, prerollOutcome()
 * blocks until it settles, and a sample left in the sink proves that audio was decoded. The
 * calling thread does the waiting, up to five seconds, and no main loop is needed.
 */
#include "music/media_decode_check.h"

#include "platform/files/byte_path.h"

#include <gst/gst.h>
#include <memory>

namespace kelo {

namespace {

constexpr guint kPlayFlagAudio = 0x2;
constexpr GstClockTime kDecodeTimeout = 5 * GST_SECOND;

struct Unref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
using Element = std::unique_ptr<GstElement, Unref>;

MediaError undecodable(const QString& path, const QString& reason) {
    return {QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
            QStringLiteral("cannot decode %1: %2").arg(path, reason)};
}

// What the pipeline says once it is ready to play or has failed; empty when it is ready.
std::optional<QString> prerollOutcome(GstElement* pipeline) {
    std::unique_ptr<GstBus, Unref> bus(gst_element_get_bus(pipeline));
    // Messages of other types are taken off the bus and dropped while it waits; null means the
    // five seconds ran out.
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus.get(), kDecodeTimeout,
        GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
    if (!message) return QStringLiteral("no answer from the decoder");
    std::optional<QString> outcome;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        outcome = error ? QString::fromUtf8(error->message) : QStringLiteral("decoder error");
        g_clear_error(&error);
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        outcome = QStringLiteral("no audio in it");
    }
    gst_message_unref(message);
    return outcome;
}

} // namespace

std::optional<MediaError> checkDecodable(const QString& path) {
    gst_init(nullptr, nullptr);
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    // New elements carry a floating reference; sinking it turns it into one that Unref can
    // release.
    Element pipeline(playbin ? GST_ELEMENT(gst_object_ref_sink(playbin)) : nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (!pipeline || !sink) {
        if (sink) gst_object_unref(gst_object_ref_sink(sink));
        return undecodable(path, QStringLiteral("GStreamer has no playbin or fakesink"));
    }
    g_object_set(sink, "sync", FALSE, "enable-last-sample", TRUE, nullptr);
    gchar* uri = gst_filename_to_uri(BytePath::toBytes(path).constData(), nullptr);
    // playbin takes over the sink's reference, so `sink` may be used below only because `pipeline`
    // is still alive.
    g_object_set(pipeline.get(), "uri", uri, "audio-sink", sink, "flags", kPlayFlagAudio, nullptr);
    g_free(uri);
    // The result is not examined: the change completes on other threads, and a failure shows up as
    // an error message or as the timeout.
    gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
    std::optional<QString> failure = prerollOutcome(pipeline.get());
    if (!failure) {
        // Ready to play means a decoded buffer reached the sink, unless the stream ended first.
        GstSample* sample = nullptr;
        g_object_get(sink, "last-sample", &sample, nullptr);
        if (sample)
            gst_sample_unref(sample);
        else
            failure = QStringLiteral("no audio in it");
    }
    // An element must be in NULL before its last reference goes, which happens when `pipeline`
    // leaves scope.
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    if (failure) return undecodable(path, *failure);
    return std::nullopt;
}

} // namespace kelo
