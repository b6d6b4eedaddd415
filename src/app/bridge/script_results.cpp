/*
 * Turns script answers into plain values: a positional list into a playback snapshot, and raw
 * bytes into an image. Bad items fall back to defaults, so reading a snapshot has no error result.
 */
#include "app/bridge/script_results.h"

namespace kelo::script_results {

namespace {

QString textAt(const script::Descriptor& list, int index) {
    const auto item = list.at(index);
    return item ? item->stringValue() : QString();
}

qint32 intAt(const script::Descriptor& list, int index) {
    const auto item = list.at(index);
    return item ? item->int32Value().value_or(0) : 0;
}

} // namespace

// Positions count from 1. Times arrive in hundredths, so 24550 reads as 245.5. The playback fields
// are filled even when there is no track.
PlaybackSnapshot readSnapshot(const script::Descriptor& result) {
    PlaybackSnapshot snapshot;
    const QString id = textAt(result, 10);
    if (!id.isEmpty()) {
        NowPlayingTrack track;
        track.id = id;
        track.title = textAt(result, 6);
        track.artist = textAt(result, 7);
        track.album = textAt(result, 8);
        track.duration = intAt(result, 9) / 100.0;
        track.rating = intAt(result, 11);
        track.index = intAt(result, 12);
        track.count = intAt(result, 13);
        snapshot.track = std::move(track);
    }
    snapshot.state = textAt(result, 1);
    snapshot.position = intAt(result, 2) / 100.0;
    snapshot.volume = intAt(result, 3);
    snapshot.shuffle = textAt(result, 4) == QLatin1String("true");
    snapshot.repeatMode = textAt(result, 5);
    return snapshot;
}

std::optional<QImage> decodeArtwork(const QByteArray& bytes) {
    // The first offset that decodes wins. Data no longer than an offset skips it, so empty input
    // tries nothing and gives no image.
    for (const qsizetype skip : {qsizetype(0), qsizetype(222), qsizetype(4)}) {
        if (bytes.size() <= skip) continue;
        QImage image;
        if (image.loadFromData(QByteArrayView(bytes).sliced(skip))) return image;
    }
    return std::nullopt;
}

} // namespace kelo::script_results
