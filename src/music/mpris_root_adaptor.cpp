/*
 * Builds the adaptor for the player's root MPRIS interface and lists the audio types it reports.
 */
#include "music/mpris_root_adaptor.h"

namespace kelo {

// `quit` may be empty; Quit() checks before calling it.
MprisRootAdaptor::MprisRootAdaptor(QObject* parent, std::function<void()> quit)
    : QDBusAbstractAdaptor(parent), quit_(std::move(quit)) {}

// Some formats appear under several names, such as audio/flac and audio/x-flac, because clients
// may compare the strings literally.
QStringList MprisRootAdaptor::supportedMimeTypes() const {
    return {
        QStringLiteral("audio/mpeg"),         QStringLiteral("audio/flac"),
        QStringLiteral("audio/x-flac"),       QStringLiteral("audio/ogg"),
        QStringLiteral("audio/x-vorbis+ogg"), QStringLiteral("audio/opus"),
        QStringLiteral("audio/x-opus+ogg"),   QStringLiteral("audio/wav"),
        QStringLiteral("audio/x-wav"),        QStringLiteral("audio/mp4"),
        QStringLiteral("audio/x-m4a"),        QStringLiteral("audio/aac"),
        QStringLiteral("audio/x-aiff"),       QStringLiteral("audio/x-wavpack"),
        QStringLiteral("audio/x-ape"),        QStringLiteral("audio/x-mpegurl"),
    };
}

} // namespace kelo
