/*
 * Decides from polled snapshots when a playlist started in the middle should move on, remembering
 * its ids, the current position and whether the expected track was seen playing.
 */
#include "app/player/managed_playlist.h"

namespace kelo {

std::optional<ManagedPlaylist> ManagedPlaylist::forRequest(const PlayRequest& request) {
    const auto* playlist = std::get_if<PlayRequest::Playlist>(&request.kind);
    if (!playlist || playlist->index < 2 || playlist->index > playlist->trackIDs.size())
        return std::nullopt;
    return ManagedPlaylist{playlist->id, playlist->trackIDs, playlist->index, false};
}

ManagedPlaylist::Verdict ManagedPlaylist::follow(const PlaybackSnapshot& snapshot) {
    const QString& expected = ids.at(index - 1);
    if (snapshot.track && snapshot.track->id == expected) {
        if (snapshot.state == QLatin1String("playing")) seenPlaying = true;
        return Verdict::keep;
    }
    // Until the expected track has been seen playing, another track or a stop may be left over
    // from before the request.
    if (!seenPlaying) return Verdict::keep;
    if (snapshot.track) return Verdict::end;
    // Without a track, only "stopped" counts as played out.
    return snapshot.state == QLatin1String("stopped") ? Verdict::stepForward : Verdict::keep;
}

PlayRequest ManagedPlaylist::requestAt(qint64 position) const {
    return PlayRequest::playlist(id, position, ids);
}

} // namespace kelo
