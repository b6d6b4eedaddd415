/*
 * Builds the value types for tracks, albums, tiles and playlists, and hashes them. Text passes
 * through UnicodeText::nfc() in the public constructors and the setters, so that spellings
 * differing only in composition are stored and hashed alike. The ofNFC() factories skip that step
 * for text already in that form. The hashes fold one field after another into a seed, and album
 * keys share theirs with hashAlbum().
 */
#include "core/track.h"

#include "core/unicode_text.h"

#include <utility>

namespace kelo {

namespace {

// The old seed is shifted into the mix, so the order of the calls matters, and the constant lets
// even a zero value change a zero seed.
void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::size_t hashText(const std::string& text) {
    return std::hash<std::string>{}(text);
}

} // namespace

// Works on views without normalising, so both texts must already be in NFC to match a stored key.
// Equal views and strings hash alike by the standard, so no AlbumKey need be built to get its
// hash.
std::size_t hashAlbum(std::string_view artist, std::string_view title) noexcept {
    std::size_t seed = 0;
    combine(seed, std::hash<std::string_view>{}(artist));
    combine(seed, std::hash<std::string_view>{}(title));
    return seed;
}

// Only the texts are normalised; numbers and duration are stored as given, without a range check.
Track::Track(std::string_view id, std::string_view title, std::string_view artist,
             std::string_view albumArtist, std::string_view album, std::string_view genre,
             std::int64_t trackNumber, std::int64_t discNumber, double duration, bool inLibrary)
    : id_(UnicodeText::nfc(id)), title_(UnicodeText::nfc(title)), artist_(UnicodeText::nfc(artist)),
      albumArtist_(UnicodeText::nfc(albumArtist)), album_(UnicodeText::nfc(album)),
      genre_(UnicodeText::nfc(genre)), trackNumber_(trackNumber), discNumber_(discNumber),
      duration_(duration), inLibrary_(inLibrary) {}

// Normalises as the constructor does, so a retitled track hashes like one built with that title.
// As the hash covers the title, changing a track that serves as a key in a hash container would
// break its lookup; the same holds for the setters below.
void Track::setTitle(std::string_view title) {
    title_ = UnicodeText::nfc(title);
}
void Track::setArtist(std::string_view artist) {
    artist_ = UnicodeText::nfc(artist);
}
void Track::setAlbumArtist(std::string_view albumArtist) {
    albumArtist_ = UnicodeText::nfc(albumArtist);
}
void Track::setAlbum(std::string_view album) {
    album_ = UnicodeText::nfc(album);
}
void Track::setGenre(std::string_view genre) {
    genre_ = UnicodeText::nfc(genre);
}

// The album artist wins over the track's artist. The placeholder exists only in the returned copy,
// so the stored fields stay empty.
std::string Track::listArtist() const {
    if (!albumArtist_.empty()) return albumArtist_;
    if (!artist_.empty()) return artist_;
    return "Unknown Artist";
}

std::string Track::listAlbum() const {
    return album_.empty() ? "Unknown Album" : album_;
}

AlbumKey::AlbumKey(std::string_view artist, std::string_view title)
    : artist_(UnicodeText::nfc(artist)), title_(UnicodeText::nfc(title)) {}

// The key was normalised when it was made, so only the cover's track ID is treated here.
AlbumTile::AlbumTile(AlbumKey key, std::string_view coverTrackID, std::int64_t trackCount)
    : key_(std::move(key)), coverTrackID_(UnicodeText::nfc(coverTrackID)), trackCount_(trackCount) {
}

// The NFC tag selects the constructor for text already normalised; the caller must ensure that it
// is, or equal names could hash apart.
AlbumKey AlbumKey::ofNFC(std::string_view artist, std::string_view title) {
    return AlbumKey(NFC{}, artist, title);
}

AlbumTile AlbumTile::ofNFC(AlbumKey key, std::string_view coverTrackID, std::int64_t trackCount) {
    return AlbumTile(NFC{}, std::move(key), coverTrackID, trackCount);
}

namespace {

// Takes the list by value and rewrites it in place, keeping order and duplicates; callers move
// theirs in to avoid a copy.
std::vector<std::string> nfcAll(std::vector<std::string> texts) {
    for (auto& text : texts)
        text = UnicodeText::nfc(text);
    return texts;
}

} // namespace

PlaylistInfo::PlaylistInfo(std::string_view id, std::string_view name,
                           std::vector<std::string> trackIDs)
    : id_(UnicodeText::nfc(id)), name_(UnicodeText::nfc(name)),
      trackIDs_(nfcAll(std::move(trackIDs))) {}

void PlaylistInfo::setName(std::string_view name) {
    name_ = UnicodeText::nfc(name);
}
void PlaylistInfo::setTrackIDs(std::vector<std::string> trackIDs) {
    trackIDs_ = nfcAll(std::move(trackIDs));
}

} // namespace kelo

// Equal tracks must hash alike, so a field may be mixed in here only if equality compares it too.
std::size_t std::hash<kelo::Track>::operator()(const kelo::Track& track) const noexcept {
    std::size_t seed = 0;
    kelo::combine(seed, kelo::hashText(track.id()));
    kelo::combine(seed, kelo::hashText(track.title()));
    kelo::combine(seed, kelo::hashText(track.artist()));
    kelo::combine(seed, kelo::hashText(track.albumArtist()));
    kelo::combine(seed, kelo::hashText(track.album()));
    kelo::combine(seed, kelo::hashText(track.genre()));
    kelo::combine(seed, std::hash<std::int64_t>{}(track.trackNumber()));
    kelo::combine(seed, std::hash<std::int64_t>{}(track.discNumber()));
    // 0.0 and -0.0 are equal, so they must hash alike.
    const double duration = track.duration() == 0.0 ? 0.0 : track.duration();
    kelo::combine(seed, std::hash<double>{}(duration));
    kelo::combine(seed, std::hash<bool>{}(track.inLibrary()));
    return seed;
}

std::size_t std::hash<kelo::AlbumKey>::operator()(const kelo::AlbumKey& key) const noexcept {
    return kelo::hashAlbum(key.artist(), key.title());
}

// Starts from the hash of the key, then adds the fields that tell apart two tiles of one album.
std::size_t std::hash<kelo::AlbumTile>::operator()(const kelo::AlbumTile& tile) const noexcept {
    std::size_t seed = std::hash<kelo::AlbumKey>{}(tile.key());
    kelo::combine(seed, kelo::hashText(tile.coverTrackID()));
    kelo::combine(seed, std::hash<std::int64_t>{}(tile.trackCount()));
    return seed;
}

std::size_t
std::hash<kelo::PlaylistInfo>::operator()(const kelo::PlaylistInfo& playlist) const noexcept {
    std::size_t seed = 0;
    kelo::combine(seed, kelo::hashText(playlist.id()));
    kelo::combine(seed, kelo::hashText(playlist.name()));
    // The IDs are mixed in sequence, so reordering a playlist normally changes its hash; an empty
    // list leaves just the ID and name.
    for (const auto& id : playlist.trackIDs())
        kelo::combine(seed, kelo::hashText(id));
    return seed;
}
