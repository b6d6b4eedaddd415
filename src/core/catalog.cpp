#include "core/catalog.h"

#include "core/text_ranks.h"
#include "core/unicode_text.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace kelo {

namespace {

const std::string unknownArtist = "Unknown Artist";
const std::string unknownAlbum = "Unknown Album";

// Track::listArtist and listAlbum without the copies.
const std::string& listArtistOf(const Track& track) {
    if (!track.albumArtist().empty()) return track.albumArtist();
    if (!track.artist().empty()) return track.artist();
    return unknownArtist;
}

const std::string& listAlbumOf(const Track& track) {
    return track.album().empty() ? unknownAlbum : track.album();
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

template <typename T> using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// Looks `key` up as the catalog holds its texts, in NFC.
template <typename Map>
const typename Map::mapped_type* find(const Map& map, std::string_view key) {
    const auto it = map.find(UnicodeText::nfc(key));
    return it == map.end() ? nullptr : &it->second;
}

const std::vector<AlbumKey> noAlbums;

} // namespace

struct Catalog::Index {
    std::unordered_map<AlbumKey, std::vector<const Track*>> albumTracks;
    struct Artist {
        std::vector<AlbumKey> albums;
        std::vector<const Track*> tracks;
    };
    TextMap<Artist> artists;
    TextMap<std::vector<const Track*>> genreTracks;
    TextMap<std::vector<const Track*>> playlistTracks;
};

Catalog::Catalog(std::vector<Track> tracks, std::vector<PlaylistInfo> playlists)
    : all_(std::move(tracks)), playlists_(std::move(playlists)) {
    auto index = std::make_unique<Index>();

    byID_.reserve(all_.size());
    for (const Track& track : all_)
        byID_.insert_or_assign(track.id(), &track);

    std::vector<const Track*> library;
    for (const Track& track : all_) {
        if (track.inLibrary()) library.push_back(&track);
    }

    // One collation key per distinct text; every order below compares ranks.
    TextRanks ranks;
    for (const Track* track : library) {
        ranks.add(track->title());
        ranks.add(listArtistOf(*track));
        ranks.add(listAlbumOf(*track));
        ranks.add(track->genre());
    }
    for (const PlaylistInfo& playlist : playlists_)
        ranks.add(playlist.name());
    ranks.build();

    std::vector<std::uint32_t> titleRank(all_.size());
    for (const Track* track : library) {
        titleRank[static_cast<std::size_t>(track - all_.data())] = ranks.rank(track->title());
    }
    const auto titleOf = [&](const Track* track) {
        return titleRank[static_cast<std::size_t>(track - all_.data())];
    };
    const auto byTitle = [&](const Track* a, const Track* b) { return titleOf(a) < titleOf(b); };

    libraryTracks_ = library;
    std::stable_sort(libraryTracks_.begin(), libraryTracks_.end(), byTitle);

    // Sorted through a permutation: moving the records would move the texts the ranks view.
    std::vector<std::size_t> playlistOrder(playlists_.size());
    std::vector<std::uint32_t> nameRank(playlists_.size());
    for (std::size_t i = 0; i < playlists_.size(); ++i) {
        playlistOrder[i] = i;
        nameRank[i] = ranks.rank(playlists_[i].name());
    }
    std::stable_sort(playlistOrder.begin(), playlistOrder.end(),
                     [&](std::size_t a, std::size_t b) { return nameRank[a] < nameRank[b]; });
    std::vector<PlaylistInfo> sortedPlaylists;
    sortedPlaylists.reserve(playlists_.size());
    for (std::size_t i : playlistOrder)
        sortedPlaylists.push_back(std::move(playlists_[i]));
    playlists_ = std::move(sortedPlaylists);

    // Groups, each in library order.
    for (const Track* track : library) {
        const std::string& artist = listArtistOf(*track);
        index->artists[artist];
        index->albumTracks[AlbumKey(artist, listAlbumOf(*track))].push_back(track);
        if (!track->genre().empty()) index->genreTracks[track->genre()].push_back(track);
    }

    // Keys of a map have no order of their own; equal ranks fall back to the bytes so that the
    // result does not depend on hashing.
    const auto byName = [&](std::string_view a, std::string_view b) {
        return std::pair(ranks.rank(a), a) < std::pair(ranks.rank(b), b);
    };
    artists_.reserve(index->artists.size());
    for (const auto& [artist, group] : index->artists)
        artists_.push_back(artist);
    std::sort(artists_.begin(), artists_.end(), byName);

    for (auto& [genre, songs] : index->genreTracks) {
        genres_.push_back(genre);
        std::stable_sort(songs.begin(), songs.end(), byTitle);
    }
    std::sort(genres_.begin(), genres_.end(), byName);

    for (auto& [key, songs] : index->albumTracks) {
        albums_.push_back(key);
        std::stable_sort(songs.begin(), songs.end(), [&](const Track* a, const Track* b) {
            return std::tuple(a->discNumber(), a->trackNumber(), titleOf(a)) <
                   std::tuple(b->discNumber(), b->trackNumber(), titleOf(b));
        });
        index->artists[key.artist()].albums.push_back(key);
    }
    std::sort(albums_.begin(), albums_.end(), [&](const AlbumKey& a, const AlbumKey& b) {
        return std::tuple(ranks.rank(a.title()), std::string_view(a.title()),
                          ranks.rank(a.artist()), std::string_view(a.artist())) <
               std::tuple(ranks.rank(b.title()), std::string_view(b.title()),
                          ranks.rank(b.artist()), std::string_view(b.artist()));
    });

    tiles_.reserve(albums_.size());
    for (const AlbumKey& key : albums_) {
        const auto& songs = index->albumTracks.at(key);
        tiles_.emplace_back(key, songs.front()->id(), static_cast<std::int64_t>(songs.size()));
    }

    for (auto& [artist, group] : index->artists) {
        std::sort(
            group.albums.begin(), group.albums.end(),
            [&](const AlbumKey& a, const AlbumKey& b) { return byName(a.title(), b.title()); });
        for (const AlbumKey& key : group.albums) {
            const auto& songs = index->albumTracks.at(key);
            group.tracks.insert(group.tracks.end(), songs.begin(), songs.end());
        }
    }

    // The first playlist in name order owns its id.
    for (const PlaylistInfo& playlist : playlists_) {
        auto [slot, added] = index->playlistTracks.try_emplace(playlist.id());
        if (!added) continue;
        for (const std::string& id : playlist.trackIDs()) {
            const auto song = byID_.find(id);
            if (song != byID_.end()) slot->second.push_back(song->second);
        }
    }

    index_ = std::move(index);
}

Catalog::~Catalog() = default;

const std::shared_ptr<const Catalog>& Catalog::empty() {
    static const std::shared_ptr<const Catalog> catalog =
        std::make_shared<const Catalog>(std::vector<Track>{}, std::vector<PlaylistInfo>{});
    return catalog;
}

const Track* Catalog::track(std::string_view id) const {
    const auto it = byID_.find(UnicodeText::nfc(id));
    return it == byID_.end() ? nullptr : it->second;
}

const std::vector<AlbumKey>& Catalog::albumsForArtist(std::string_view artist) const {
    const auto* group = find(index_->artists, artist);
    return group ? group->albums : noAlbums;
}

TrackList Catalog::tracksForAlbum(const AlbumKey& key) const {
    const auto it = index_->albumTracks.find(key);
    return it == index_->albumTracks.end() ? TrackList() : TrackList(it->second);
}

TrackList Catalog::tracksForArtist(std::string_view artist) const {
    const auto* group = find(index_->artists, artist);
    return group ? TrackList(group->tracks) : TrackList();
}

TrackList Catalog::tracksForGenre(std::string_view genre) const {
    const auto* songs = find(index_->genreTracks, genre);
    return songs ? TrackList(*songs) : TrackList();
}

TrackList Catalog::tracksForPlaylist(std::string_view id) const {
    const auto* songs = find(index_->playlistTracks, id);
    return songs ? TrackList(*songs) : TrackList();
}

} // namespace kelo
