/*
 * Asks GStreamer's type finders what a file's first bytes are, and accepts the answer if the type
 * is under audio/ or is a listed container. Only the type name counts: a container passes whether
 * or not it holds an audio stream.
 */
#include "music/media_probe.h"

#include <gst/base/gsttypefindhelper.h>
#include <gst/gst.h>

namespace kelo {

namespace {

// Containers that hold audio in the files people play; everything under audio/ counts as well.
constexpr const char* kAudioContainers[] = {
    "application/ogg", "application/x-id3", "application/x-apetag", "video/quicktime",
    "video/x-ms-asf",  "video/x-matroska",  "video/webm",           "application/x-3gp",
};

bool isAudioType(const char* type) {
    if (g_str_has_prefix(type, "audio/")) return true;
    for (const char* container : kAudioContainers)
        if (g_strcmp0(type, container) == 0) return true;
    return false;
}

} // namespace

bool looksLikeAudio(const QByteArray& head) {
    if (head.isEmpty()) return false;
    // The type finders need an initialised GStreamer; a repeated call does nothing.
    gst_init(nullptr, nullptr);
    GstTypeFindProbability probability = GST_TYPE_FIND_NONE;
    GstCaps* caps =
        gst_type_find_helper_for_data(nullptr, reinterpret_cast<const guint8*>(head.constData()),
                                      gsize(head.size()), &probability);
    if (!caps) return false;
    // Empty and ANY caps have no structure to take a name from, so they are ruled out first.
    const bool audio = !gst_caps_is_empty(caps) && !gst_caps_is_any(caps) &&
                       isAudioType(gst_structure_get_name(gst_caps_get_structure(caps, 0)));
    // The type name belongs to the caps, so the verdict is worked out before they are released.
    gst_caps_unref(caps);
    return audio;
}

} // namespace kelo
