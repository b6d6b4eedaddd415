#pragma once

#include "app/bridge/music_scripts.h"

#include <QString>
#include <QStringList>

// The scripts the Music bridge sends, taken from the bridge itself, so that the facade is tested
// against exactly what goes over the wire.
namespace kelo::music_app::testing {

inline QString quoted(const QString& text) {
    return music_scripts::quote(text);
}
inline QString stateQuery() {
    return music_scripts::stateQuery();
}
inline QString artworkQuery() {
    return music_scripts::artworkQuery();
}
inline QString probe() {
    return music_scripts::probe();
}

// The queue body for these ids, in this order (the list starts at its first entry).
inline QString queueBody(const QStringList& ids) {
    return music_scripts::playBody(PlayRequest::queue(ids, 0));
}

} // namespace kelo::music_app::testing
