#pragma once

#include "core/track.h"
#include "core/track_list.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelo {

// The immutable index of one reading of the music library. Building it groups the songs and
// sorts every list with SortKey (on collation keys made once per distinct text), so each query
// is a lookup. Every reference and TrackList a catalog returns is stable for its lifetime.
// Share it as std::shared_ptr<const Catalog>. Thread-safe: nothing changes after construction.
class Catalog {
public:
    // `tracks` and `playlists` in library order, which decides ties.
    Catalog(std::vector<Track> tracks, std::vector<PlaylistInfo> playlists);
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;
    ~Catalog();

    // The one shared catalog of no songs and no playlists.
    static const std::shared_ptr<const Catalog>& empty();

    // Every song given, by id; of two songs with one id the later one. The keys view the
    // songs' own ids.
    const std::unordered_map<std::string_view, const Track*>& tracksByID() const { return byID_; }
    // The song with `id`, or null.
    const Track* track(std::string_view id) const;
    // The songs in the library, in title order.
    TrackList libraryTracks() const { return TrackList(libraryTracks_); }
    // Every playlist, in name order.
    const std::vector<PlaylistInfo>& playlists() const { return playlists_; }
    // The distinct list artists of the library songs, in name order.
    const std::vector<std::string>& artists() const { return artists_; }
    // The distinct non-empty genres of the library songs, in name order.
    const std::vector<std::string>& genres() const { return genres_; }

    // Every album, in album order (title, then artist for the same title).
    const std::vector<AlbumKey>& allAlbums() const { return albums_; }
    // The albums whose artist is exactly `artist`, in title order.
    std::span<const AlbumKey> albumsForArtist(std::string_view artist) const;
    // The album's songs by disc, track number and title; empty for an unknown key.
    TrackList tracksForAlbum(const AlbumKey& key) const;
    // The artist's songs album by album.
    TrackList tracksForArtist(std::string_view artist) const;
    // The genre's songs in title order.
    TrackList tracksForGenre(std::string_view genre) const;
    // The songs of the first playlist (in name order) with `id`, in playlist order, skipping
    // entries that are not songs; songs outside the library included.
    TrackList tracksForPlaylist(std::string_view id) const;
    // One tile per album, in album order.
    const std::vector<AlbumTile>& albumTiles() const { return tiles_; }

private:
    struct Index;

    std::vector<Track> all_;
    std::unordered_map<std::string_view, const Track*> byID_;
    std::vector<const Track*> libraryTracks_;
    std::vector<PlaylistInfo> playlists_;
    std::vector<std::string> artists_;
    std::vector<std::string> genres_;
    std::vector<AlbumKey> albums_;
    std::vector<AlbumTile> tiles_;
    std::unique_ptr<const Index> index_;
};

} // namespace kelo
