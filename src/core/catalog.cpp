#include "core/catalog.h"

#include "core/text_ranks.h"
#include "core/unicode_text.h"

#include <algorithm>
#include <functional>
#include <span>
#include <utility>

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

// A library song's texts as ids of the build's TextRanks.
struct SongTexts {
    const Track* track;
    std::uint32_t title, artist, album, genre;
};

// `items` in the order of `key` (below `keys`), stable: a counting sort.
template <typename T, typename Key>
std::vector<T> sortedBy(const std::vector<T>& items, std::size_t keys, Key key) {
    std::vector<std::uint32_t> starts(keys + 1, 0);
    for (const T& item : items)
        ++starts[key(item) + 1];
    for (std::size_t k = 1; k < starts.size(); ++k)
        starts[k] += starts[k - 1];
    std::vector<T> sorted(items.size());
    for (const T& item : items)
        sorted[starts[key(item)]++] = item;
    return sorted;
}

// An album's identity as views of a catalog's own texts.
using AlbumView = std::pair<std::string_view, std::string_view>;

struct AlbumViewHash {
    std::size_t operator()(const AlbumView& album) const noexcept {
        return hashAlbum(album.first, album.second);
    }
};

// Groups laid end to end in one list: group g holds items[starts[g]] up to items[starts[g + 1]].
template <typename T> struct Runs {
    std::vector<T> items;
    std::vector<std::uint32_t> starts{0};

    void close() { starts.push_back(static_cast<std::uint32_t>(items.size())); }
    std::span<const T> at(std::size_t group) const {
        return std::span<const T>(items).subspan(starts[group], starts[group + 1] - starts[group]);
    }
};

// The group of `name` (NFC'd as the catalog holds its texts) in `at`, or null.
template <typename Map>
const typename Map::mapped_type* find(const Map& at, std::string_view name) {
    const std::string key = UnicodeText::nfc(name);
    const auto it = at.find(std::string_view(key));
    return it == at.end() ? nullptr : &it->second;
}

} // namespace

struct Catalog::Index {
    // Library songs album by album, in album order, each album's by disc, track and title.
    Runs<const Track*> albumSongs;
    std::unordered_map<AlbumView, std::uint32_t, AlbumViewHash> albumAt; // views albums_
    // By artist, in artists_ order: its albums in title order, and its songs album by album.
    Runs<AlbumKey> artistAlbums;
    Runs<const Track*> artistSongs;
    std::unordered_map<std::string_view, std::uint32_t> artistAt; // views artists_
    // By genre, in genres_ order: its songs in title order.
    Runs<const Track*> genreSongs;
    std::unordered_map<std::string_view, std::uint32_t> genreAt; // views genres_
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
    // Texts that the order leaves tied fall back to their bytes (order() does both), so that
    // nothing depends on hashing; where the order is defined by library order, stable sorts keep
    // it.
    const auto order = [&](std::uint32_t id) { return texts.order(id); };

    // Title order by rank, stable: equal titles keep library order.
    std::vector<const SongTexts*> titleOrder(library.size());
    for (std::size_t i = 0; i < library.size(); ++i)
        titleOrder[i] = &library[i];
    titleOrder = sortedBy(titleOrder, texts.size(),
                          [&](const SongTexts* song) { return rank(song->title); });
    libraryTracks_.reserve(titleOrder.size());
    for (const SongTexts* song : titleOrder)
        libraryTracks_.push_back(song->track);

    // Album order: the title first; the artist only for titles that are the same text. Sorted
    // from title order, so each album's songs come in title order with equal titles in library
    // order before their disc and track numbers decide.
    const std::vector<const SongTexts*> albumOrder = sortedBy(
        sortedBy(titleOrder, texts.size(),
                 [&](const SongTexts* song) { return order(song->artist); }),
        texts.size(), [&](const SongTexts* song) { return order(song->album); });
    std::vector<std::uint32_t> albumArtists; // text ids, by album
    auto& albumSongs = index->albumSongs;
    albumSongs.items.reserve(albumOrder.size());
    const auto byNumbers = [](const Track* a, const Track* b) {
        return std::pair(a->discNumber(), a->trackNumber()) <
               std::pair(b->discNumber(), b->trackNumber());
    };
    for (std::size_t i = 0; i < albumOrder.size();) {
        const SongTexts& first = *albumOrder[i];
        std::size_t j = i;
        for (; j < albumOrder.size() && albumOrder[j]->album == first.album &&
               albumOrder[j]->artist == first.artist;
             ++j)
            albumSongs.items.push_back(albumOrder[j]->track);
        const auto from = albumSongs.items.begin() + static_cast<std::ptrdiff_t>(i);
        if (!std::is_sorted(from, albumSongs.items.end(), byNumbers))
            std::stable_sort(from, albumSongs.items.end(), byNumbers);
        albumSongs.close();
        albums_.push_back(AlbumKey::ofNFC(texts.text(first.artist), texts.text(first.album)));
        tiles_.push_back(
            AlbumTile::ofNFC(albums_.back(), (*from)->id(), static_cast<std::int64_t>(j - i)));
        albumArtists.push_back(first.artist);
        i = j;
    }
    index->albumAt.reserve(albums_.size());
    for (std::uint32_t a = 0; a < albums_.size(); ++a)
        index->albumAt.emplace(AlbumView(albums_[a].artist(), albums_[a].title()), a);

    // Artists in name order, each with its albums by title (album order restricted to one
    // artist) and its songs album by album.
    std::vector<std::uint32_t> albumsByArtist(albums_.size());
    for (std::uint32_t a = 0; a < albums_.size(); ++a)
        albumsByArtist[a] = a;
    albumsByArtist = sortedBy(albumsByArtist, texts.size(),
                              [&](std::uint32_t a) { return order(albumArtists[a]); });
    auto& artistAlbums = index->artistAlbums;
    auto& artistSongs = index->artistSongs;
    artistAlbums.items.reserve(albums_.size());
    artistSongs.items.reserve(albumSongs.items.size());
    for (std::size_t i = 0; i < albumsByArtist.size();) {
        const std::uint32_t artist = albumArtists[albumsByArtist[i]];
        for (; i < albumsByArtist.size() && albumArtists[albumsByArtist[i]] == artist; ++i) {
            const std::uint32_t album = albumsByArtist[i];
            artistAlbums.items.push_back(albums_[album]);
            const auto songs = albumSongs.at(album);
            artistSongs.items.insert(artistSongs.items.end(), songs.begin(), songs.end());
        }
        artistAlbums.close();
        artistSongs.close();
        artists_.emplace_back(texts.text(artist));
    }
    index->artistAt.reserve(artists_.size());
    for (std::uint32_t a = 0; a < artists_.size(); ++a)
        index->artistAt.emplace(artists_[a], a);

    // Genres in name order, each with its songs in title order.
    std::vector<const SongTexts*> withGenre;
    for (const SongTexts* song : titleOrder)
        if (!song->track->genre().empty()) withGenre.push_back(song);
    withGenre = sortedBy(withGenre, texts.size(),
                         [&](const SongTexts* song) { return order(song->genre); });
    auto& genreSongs = index->genreSongs;
    genreSongs.items.reserve(withGenre.size());
    for (std::size_t i = 0; i < withGenre.size();) {
        const std::uint32_t genre = withGenre[i]->genre;
        for (; i < withGenre.size() && withGenre[i]->genre == genre; ++i)
            genreSongs.items.push_back(withGenre[i]->track);
        genreSongs.close();
        genres_.emplace_back(texts.text(genre));
    }
    index->genreAt.reserve(genres_.size());
    for (std::uint32_t g = 0; g < genres_.size(); ++g)
        index->genreAt.emplace(genres_[g], g);

    // Last, since the texts table views the names: sorted through a permutation.
    {
        std::vector<std::size_t> byName(playlists_.size());
        for (std::size_t i = 0; i < byName.size(); ++i)
            byName[i] = i;
        std::stable_sort(byName.begin(), byName.end(), [&](std::size_t a, std::size_t b) {
            return rank(nameIDs[a]) < rank(nameIDs[b]);
        });
        std::vector<PlaylistInfo> sorted;
        sorted.reserve(playlists_.size());
        for (std::size_t i : byName)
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

std::span<const AlbumKey> Catalog::albumsForArtist(std::string_view artist) const {
    const std::uint32_t* at = find(index_->artistAt, artist);
    return at ? index_->artistAlbums.at(*at) : std::span<const AlbumKey>();
}

TrackList Catalog::tracksForAlbum(const AlbumKey& key) const {
    const auto it = index_->albumAt.find(AlbumView(key.artist(), key.title()));
    return it == index_->albumAt.end() ? TrackList() : TrackList(index_->albumSongs.at(it->second));
}

TrackList Catalog::tracksForArtist(std::string_view artist) const {
    const std::uint32_t* at = find(index_->artistAt, artist);
    return at ? TrackList(index_->artistSongs.at(*at)) : TrackList();
}

TrackList Catalog::tracksForGenre(std::string_view genre) const {
    const std::uint32_t* at = find(index_->genreAt, genre);
    return at ? TrackList(index_->genreSongs.at(*at)) : TrackList();
}

TrackList Catalog::tracksForPlaylist(std::string_view id) const {
    const auto* songs = find(index_->playlistTracks, id);
    return songs ? TrackList(*songs) : TrackList();
}

} // namespace kelo
