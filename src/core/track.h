#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelo {

// The record texts are UTF-8, normalised to NFC whenever they are set, so that canonically
// equivalent texts compare equal byte for byte. Invalid UTF-8 becomes U+FFFD.
// Plain values: thread-safe to share while no one writes them.

// One song of the library.
class Track {
public:
    Track(std::string_view id, std::string_view title, std::string_view artist,
          std::string_view albumArtist, std::string_view album, std::string_view genre,
          std::int64_t trackNumber, std::int64_t discNumber, double duration, bool inLibrary);

    const std::string& id() const { return id_; }
    const std::string& title() const { return title_; }
    const std::string& artist() const { return artist_; }
    const std::string& albumArtist() const { return albumArtist_; }
    const std::string& album() const { return album_; }
    const std::string& genre() const { return genre_; }
    std::int64_t trackNumber() const { return trackNumber_; }
    std::int64_t discNumber() const { return discNumber_; }
    double duration() const { return duration_; }
    bool inLibrary() const { return inLibrary_; }

    void setTitle(std::string_view title);
    void setArtist(std::string_view artist);
    void setAlbumArtist(std::string_view albumArtist);
    void setAlbum(std::string_view album);
    void setGenre(std::string_view genre);
    void setTrackNumber(std::int64_t trackNumber) { trackNumber_ = trackNumber; }
    void setDiscNumber(std::int64_t discNumber) { discNumber_ = discNumber; }
    void setDuration(double duration) { duration_ = duration; }
    void setInLibrary(bool inLibrary) { inLibrary_ = inLibrary; }

    // The artist the song is listed and grouped under: album artist, else artist, else
    // "Unknown Artist".
    std::string listArtist() const;
    // The album title, else "Unknown Album".
    std::string listAlbum() const;

    friend bool operator==(const Track&, const Track&) = default;

private:
    std::string id_;
    std::string title_;
    std::string artist_;
    std::string albumArtist_;
    std::string album_;
    std::string genre_;
    std::int64_t trackNumber_;
    std::int64_t discNumber_;
    double duration_;
    bool inLibrary_;
};

// The identity of an album: its list artist and list title.
class AlbumKey {
public:
    AlbumKey(std::string_view artist, std::string_view title);
    // For texts that are NFC already, such as a Track's: not normalised again.
    static AlbumKey ofNFC(std::string_view artist, std::string_view title);

    const std::string& artist() const { return artist_; }
    const std::string& title() const { return title_; }

    friend bool operator==(const AlbumKey&, const AlbumKey&) = default;

private:
    struct NFC {};
    AlbumKey(NFC, std::string_view artist, std::string_view title) : artist_(artist), title_(title) {}

    std::string artist_;
    std::string title_;
};

// std::hash of the AlbumKey with these texts, for looking an album up by views of them.
std::size_t hashAlbum(std::string_view artist, std::string_view title) noexcept;

// One entry of the album grid.
class AlbumTile {
public:
    AlbumTile(AlbumKey key, std::string_view coverTrackID, std::int64_t trackCount);
    // For a cover id that is NFC already, such as a Track's.
    static AlbumTile ofNFC(AlbumKey key, std::string_view coverTrackID, std::int64_t trackCount);

    const AlbumKey& key() const { return key_; }
    const std::string& coverTrackID() const { return coverTrackID_; }
    std::int64_t trackCount() const { return trackCount_; }

    friend bool operator==(const AlbumTile&, const AlbumTile&) = default;

private:
    struct NFC {};
    AlbumTile(NFC, AlbumKey key, std::string_view coverTrackID, std::int64_t trackCount)
        : key_(std::move(key)), coverTrackID_(coverTrackID), trackCount_(trackCount) {}

    AlbumKey key_;
    std::string coverTrackID_;
    std::int64_t trackCount_;
};

// One user playlist; its entries may name items that are not songs of the catalog.
class PlaylistInfo {
public:
    PlaylistInfo(std::string_view id, std::string_view name, std::vector<std::string> trackIDs);

    const std::string& id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::vector<std::string>& trackIDs() const { return trackIDs_; }

    void setName(std::string_view name);
    void setTrackIDs(std::vector<std::string> trackIDs);

    friend bool operator==(const PlaylistInfo&, const PlaylistInfo&) = default;

private:
    std::string id_;
    std::string name_;
    std::vector<std::string> trackIDs_;
};

} // namespace kelo

template <> struct std::hash<kelo::Track> {
    std::size_t operator()(const kelo::Track& track) const noexcept;
};
template <> struct std::hash<kelo::AlbumKey> {
    std::size_t operator()(const kelo::AlbumKey& key) const noexcept;
};
template <> struct std::hash<kelo::AlbumTile> {
    std::size_t operator()(const kelo::AlbumTile& tile) const noexcept;
};
template <> struct std::hash<kelo::PlaylistInfo> {
    std::size_t operator()(const kelo::PlaylistInfo& playlist) const noexcept;
};
