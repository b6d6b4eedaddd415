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

// A library song's texts as ids of the build's TextRanks.
struct SongTexts {
    const Track* track;
    std::uint32_t title, artist, album, genre;
};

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

    // Every text once, as an id; one collation key per distinct text; every order below then
    // compares small integers.
    TextRanks texts;
    texts.reserve(all_.size() + all_.size() / 4 + playlists_.size());
    std::vector<SongTexts> library;
    library.reserve(all_.size());
    for (const Track& track : all_) {
        if (!track.inLibrary()) continue;
        library.push_back({&track, texts.add(track.title()), texts.add(listArtistOf(track)),
                           texts.add(listAlbumOf(track)), texts.add(track.genre())});
    }
    std::vector<std::uint32_t> nameIDs;
    nameIDs.reserve(playlists_.size());
    for (const PlaylistInfo& playlist : playlists_)
        nameIDs.push_back(texts.add(playlist.name()));
    texts.build();
    const auto rank = [&](std::uint32_t id) { return texts.rank(id); };
    // Texts that the order leaves tied fall back to their bytes, so that nothing depends on
    // hashing; where the order is defined by library order, stable sorts keep it.
    const auto byName = [&](std::uint32_t a, std::uint32_t b) {
        return std::pair(rank(a), texts.text(a)) < std::pair(rank(b), texts.text(b));
    };

    // Title order by counting sort on the ranks: stable, so equal titles keep library order.
    std::vector<const SongTexts*> titleOrder(library.size());
    {
        std::vector<std::uint32_t> starts(texts.size() + 1, 0);
        for (const SongTexts& song : library)
            ++starts[rank(song.title) + 1];
        for (std::size_t r = 1; r < starts.size(); ++r)
            starts[r] += starts[r - 1];
        for (const SongTexts& song : library)
            titleOrder[starts[rank(song.title)]++] = &song;
    }
    libraryTracks_.reserve(titleOrder.size());
    for (const SongTexts* song : titleOrder)
        libraryTracks_.push_back(song->track);

    // Groups by text id, filled in title order: each group is then in title order with equal
    // titles in library order, which is the genre order and the album order's last two rules.
    constexpr std::uint32_t none = UINT32_MAX;
    struct Group {
        std::uint32_t name;
        std::vector<const SongTexts*> songs;
    };
    std::vector<std::uint32_t> artistSlot(texts.size(), none), genreSlot(texts.size(), none);
    std::vector<Group> artistGroups, genreGroups;
    struct Album {
        std::uint32_t artist, title;
        std::vector<const SongTexts*> songs;
    };
    std::vector<Album> albumGroups;
    std::unordered_map<std::uint64_t, std::uint32_t> albumSlot;
    const auto slotIn = [](std::vector<std::uint32_t>& slots, std::vector<Group>& groups,
                           std::uint32_t name) -> Group& {
        if (slots[name] == none) {
            slots[name] = static_cast<std::uint32_t>(groups.size());
            groups.push_back({name, {}});
        }
        return groups[slots[name]];
    };
    for (const SongTexts* song : titleOrder) {
        slotIn(artistSlot, artistGroups, song->artist);
        if (!song->track->genre().empty()) {
            slotIn(genreSlot, genreGroups, song->genre).songs.push_back(song);
        }
        const auto [it, added] =
            albumSlot.try_emplace(std::uint64_t(song->artist) << 32 | song->album,
                                  static_cast<std::uint32_t>(albumGroups.size()));
        if (added) albumGroups.push_back({song->artist, song->album, {}});
        albumGroups[it->second].songs.push_back(song);
    }

    std::vector<std::uint32_t> artistOrder(artistGroups.size());
    for (std::size_t i = 0; i < artistGroups.size(); ++i)
        artistOrder[i] = artistGroups[i].name;
    std::sort(artistOrder.begin(), artistOrder.end(), byName);
    artists_.reserve(artistOrder.size());
    for (std::uint32_t name : artistOrder)
        artists_.emplace_back(texts.text(name));

    std::sort(genreGroups.begin(), genreGroups.end(),
              [&](const Group& a, const Group& b) { return byName(a.name, b.name); });
    for (Group& group : genreGroups) {
        genres_.emplace_back(texts.text(group.name));
        auto& songs = index->genreTracks[genres_.back()];
        songs.reserve(group.songs.size());
        for (const SongTexts* song : group.songs)
            songs.push_back(song->track);
    }

    // Album order: the title first; the artist only for titles that are the same text.
    std::vector<std::uint32_t> albumOrder(albumGroups.size());
    for (std::size_t i = 0; i < albumOrder.size(); ++i)
        albumOrder[i] = std::uint32_t(i);
    std::sort(albumOrder.begin(), albumOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Album& x = albumGroups[a];
        const Album& y = albumGroups[b];
        return std::tuple(rank(x.title), texts.text(x.title), rank(x.artist),
                          texts.text(x.artist)) <
               std::tuple(rank(y.title), texts.text(y.title), rank(y.artist), texts.text(y.artist));
    });
    albums_.reserve(albumOrder.size());
    tiles_.reserve(albumOrder.size());
    index->albumTracks.reserve(albumOrder.size());
    std::vector<std::uint32_t> albumPosition(albumGroups.size());
    for (std::uint32_t slot : albumOrder) {
        albumPosition[slot] = static_cast<std::uint32_t>(albums_.size());
        Album& album = albumGroups[slot];
        std::stable_sort(album.songs.begin(), album.songs.end(),
                         [](const SongTexts* a, const SongTexts* b) {
                             return std::pair(a->track->discNumber(), a->track->trackNumber()) <
                                    std::pair(b->track->discNumber(), b->track->trackNumber());
                         });
        albums_.emplace_back(texts.text(album.artist), texts.text(album.title));
        std::vector<const Track*> songs;
        songs.reserve(album.songs.size());
        for (const SongTexts* song : album.songs)
            songs.push_back(song->track);
        tiles_.emplace_back(albums_.back(), songs.front()->id(),
                            static_cast<std::int64_t>(songs.size()));
        index->albumTracks.emplace(albums_.back(), std::move(songs));
    }

    // Each artist's albums by title alone, and its songs album by album.
    std::vector<std::vector<std::uint32_t>> artistAlbums(artistGroups.size());
    for (std::uint32_t slot = 0; slot < albumGroups.size(); ++slot) {
        artistAlbums[artistSlot[albumGroups[slot].artist]].push_back(slot);
    }
    index->artists.reserve(artistGroups.size());
    for (std::size_t a = 0; a < artistGroups.size(); ++a) {
        auto& own = artistAlbums[a];
        std::sort(own.begin(), own.end(), [&](std::uint32_t x, std::uint32_t y) {
            return byName(albumGroups[x].title, albumGroups[y].title);
        });
        Index::Artist& artist = index->artists[std::string(texts.text(artistGroups[a].name))];
        std::size_t count = 0;
        for (std::uint32_t slot : own)
            count += albumGroups[slot].songs.size();
        artist.tracks.reserve(count);
        for (std::uint32_t slot : own) {
            const Album& album = albumGroups[slot];
            artist.albums.push_back(albums_[albumPosition[slot]]);
            for (const SongTexts* song : album.songs)
                artist.tracks.push_back(song->track);
        }
    }

    // Last, since the texts table views the names: sorted through a permutation.
    {
        std::vector<std::size_t> order(playlists_.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return rank(nameIDs[a]) < rank(nameIDs[b]);
        });
        std::vector<PlaylistInfo> sorted;
        sorted.reserve(playlists_.size());
        for (std::size_t i : order)
            sorted.push_back(std::move(playlists_[i]));
        playlists_ = std::move(sorted);
    }

    // The first playlist in name order owns its id.
    for (const PlaylistInfo& playlist : playlists_) {
        auto [slot, added] = index->playlistTracks.try_emplace(playlist.id());
        if (!added) continue;
        for (const std::string& id : playlist.trackIDs()) {
            const auto song = byID_.find(std::string_view(id));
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
