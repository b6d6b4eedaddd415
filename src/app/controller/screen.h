#pragma once

#include "core/track.h"

#include <QHashFunctions>
#include <QString>
#include <cstddef>
#include <optional>

namespace kelo {

// A navigation destination of the device: a case and, for some cases, a payload. Equal when
// the case and the payload are equal. A plain value; thread-safe to share.
class Screen {
public:
    enum class Kind {
        home,
        music,
        playlist, // text: the playlist's id
        artist,   // text: the list artist's name
        album,    // the album's key
        genre,    // text: the genre's name
        more,
        settings,
        about,
        clock,
        nowPlaying,
        empty, // text: what the placeholder page is about ("videos", "radio", ...)
    };

    Screen() = default; // home

    static Screen home() { return Screen(Kind::home); }
    static Screen music() { return Screen(Kind::music); }
    static Screen playlist(QString id) { return Screen(Kind::playlist, std::move(id)); }
    static Screen artist(QString name) { return Screen(Kind::artist, std::move(name)); }
    static Screen album(AlbumKey key);
    static Screen genre(QString name) { return Screen(Kind::genre, std::move(name)); }
    static Screen more() { return Screen(Kind::more); }
    static Screen settings() { return Screen(Kind::settings); }
    static Screen about() { return Screen(Kind::about); }
    static Screen clock() { return Screen(Kind::clock); }
    static Screen nowPlaying() { return Screen(Kind::nowPlaying); }
    static Screen empty(QString about) { return Screen(Kind::empty, std::move(about)); }

    Kind kind() const { return kind_; }
    // The text payload of playlist, artist, genre and empty; empty otherwise.
    const QString& text() const { return text_; }
    // The payload of album; absent otherwise.
    const std::optional<AlbumKey>& albumKey() const { return albumKey_; }

    friend bool operator==(const Screen&, const Screen&) = default;

private:
    explicit Screen(Kind kind, QString text = {}) : kind_(kind), text_(std::move(text)) {}

    Kind kind_ = Kind::home;
    QString text_;
    std::optional<AlbumKey> albumKey_;
};

size_t qHash(const Screen& screen, size_t seed = 0) noexcept;

} // namespace kelo

template <> struct std::hash<kelo::Screen> {
    std::size_t operator()(const kelo::Screen& screen) const noexcept { return qHash(screen); }
};
