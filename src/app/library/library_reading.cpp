/*
 * Converts a read media library into a catalog. One pass over the playlists collects the
 * membership set, one over the items builds the tracks and the id map together, and another over
 * the playlists picks those to show. Tracks, map keys and playlist entries use the same hex form
 * of the persistent ID, which is what ties them together.
 */
#include "app/library/library_reading.h"

#include "core/format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace kelo {

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

std::string utf8(const std::optional<QString>& text) {
    return text ? text->toStdString() : std::string();
}

} // namespace

LoadedLibrary buildLoadedLibrary(std::shared_ptr<const MediaLibrary> library) {
    // Unset when there is no music list, and then each song counts as in the library; an empty
    // music list gives an empty set, and then none does.
    std::optional<std::unordered_set<std::uint64_t>> members;
    for (const MediaPlaylist& playlist : library->allPlaylists) {
        if (playlist.distinguishedKind != DistinguishedKind::Music) continue;
        members.emplace(playlist.items.size());
        for (const MediaItemPtr& item : playlist.items)
            members->insert(item->persistentID);
        break;
    }

    std::vector<Track> tracks;
    tracks.reserve(library->allMediaItems.size());
    auto items = std::make_shared<LibraryItemMap>();
    items->reserve(library->allMediaItems.size());
    for (const MediaItemPtr& item : library->allMediaItems) {
        if (item->mediaKind != MediaKind::Song) continue;
        const std::string id = Format::hexID(item->persistentID);
        const bool inLibrary = !members || members->count(item->persistentID) > 0;
        // A disc number below 1 becomes 1, and the time is divided by 1000, so 215500 gives 215.5.
        tracks.emplace_back(id, utf8(item->title), utf8(item->artistName),
                            utf8(item->album.albumArtist), utf8(item->album.title),
                            utf8(item->genre), item->trackNumber,
                            item->album.discNumber > 1 ? item->album.discNumber : 1,
                            double(item->totalTime) / 1000.0, inLibrary);
        (*items)[QString::fromStdString(id)] = item;
    }

    std::vector<PlaylistInfo> playlists;
    for (const MediaPlaylist& playlist : library->allPlaylists) {
        if (playlist.isMaster || !playlist.isVisible || playlist.kind == PlaylistKind::Folder ||
            playlist.items.empty())
            continue;
        // Drops the other distinguished kinds, among them the music list already used for
        // membership.
        if (playlist.distinguishedKind != DistinguishedKind::None &&
            playlist.distinguishedKind != DistinguishedKind::LovedSongs)
            continue;
        // Entries keep the playlist's order, and an item listed twice appears twice.
        std::vector<std::string> ids;
        ids.reserve(playlist.items.size());
        for (const MediaItemPtr& item : playlist.items)
            ids.push_back(Format::hexID(item->persistentID));
        playlists.emplace_back(Format::hexID(playlist.persistentID), utf8(playlist.name),
                               std::move(ids));
    }

    LoadedLibrary loaded;
    loaded.catalog = std::make_shared<const Catalog>(std::move(tracks), std::move(playlists));
    loaded.items = std::move(items);
    loaded.library = std::move(library);
    return loaded;
}

} // namespace kelo
