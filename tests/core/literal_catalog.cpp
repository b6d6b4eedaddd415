/*
 * Groups the library's tracks by album and by genre in maps, then copies the names out and sorts
 * every list with a stable sort. Songs that compare equal therefore keep their input order. The
 * lists hold pointers into the two vectors passed in, so those vectors must outlive the catalog
 * and must not reallocate.
 */
#include "literal_catalog.h"

#include "core/sort_key.h"

#include <algorithm>

namespace kelo::testing {

bool literalAlbumLess(const AlbumKey& a, const AlbumKey& b) {
    if (a.title() != b.title()) return SortKey::less(a.title(), b.title());
    return SortKey::less(a.artist(), b.artist());
}

// Numbers decide before titles: disc 1 track 9 comes before disc 2 track 1, and the title matters
// only when both numbers agree.
bool literalAlbumTrackLess(const Track* a, const Track* b) {
    if (a->discNumber() != b->discNumber()) return a->discNumber() < b->discNumber();
    if (a->trackNumber() != b->trackNumber()) return a->trackNumber() < b->trackNumber();
    return SortKey::less(a->title(), b->title());
}

LiteralCatalog::LiteralCatalog(const std::vector<Track>& tracks,
                               const std::vector<PlaylistInfo>& lists) {
    // Kept in input order, because the album and genre groups are filled from it and their stable
    // sorts preserve that order among ties.
    std::vector<const Track*> library;
    for (const Track& track : tracks) {
        if (track.inLibrary()) library.push_back(&track);
    }
    const auto byTitle = [](const Track* a, const Track* b) {
        return SortKey::less(a->title(), b->title());
    };

    libraryTracks = library;
    std::stable_sort(libraryTracks.begin(), libraryTracks.end(), byTitle);

    for (const PlaylistInfo& playlist : lists)
        playlists.push_back(&playlist);
    std::stable_sort(playlists.begin(), playlists.end(),
                     [](const PlaylistInfo* a, const PlaylistInfo* b) {
                         return SortKey::less(a->name(), b->name());
                     });

    // Used as a set: the value is never read. Repeated names collapse, and the survivors come out
    // in byte order, which then settles ties in the sort below.
    std::map<std::string, bool> artistSet;
    for (const Track* track : library) {
        artistSet[track->listArtist()] = true;
        albumTracks[{track->listArtist(), track->listAlbum()}].push_back(track);
        // A song without a genre is in no genre list, though it still counts for its artist and
        // album.
        if (!track->genre().empty()) genreTracks[track->genre()].push_back(track);
    }
    for (const auto& [artist, unused] : artistSet)
        artists.push_back(artist);
    std::stable_sort(artists.begin(), artists.end(), SortKey::less);

    for (auto& [genre, songs] : genreTracks) {
        genres.push_back(genre);
        std::stable_sort(songs.begin(), songs.end(), byTitle);
    }
    std::stable_sort(genres.begin(), genres.end(), SortKey::less);

    for (auto& [key, songs] : albumTracks) {
        allAlbums.emplace_back(key.first, key.second);
        std::stable_sort(songs.begin(), songs.end(), literalAlbumTrackLess);
    }
    std::stable_sort(allAlbums.begin(), allAlbums.end(), literalAlbumLess);
}

} // namespace kelo::testing
