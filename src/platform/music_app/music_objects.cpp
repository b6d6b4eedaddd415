/*
 * Resolves script references to tracks and playlists, then reads their properties and cover art. A
 * reference is first expanded into a candidate list, filtered if it carries a test, and then
 * narrowed to one object by index, name or ID. The resulting object records its kind, which
 * decides whether a later property read uses the stored song or asks the player through
 * metadata(). User playlists come from the library, overlaid with this session's unsaved edits,
 * and are re-read whenever no tell block is open. Failures travel back as Outcome values, so
 * callers test for Failure before taking the result.
 */
#include "platform/music_app/music_objects.h"

#include "core/format.h"
#include "platform/files/byte_path.h"
#include "platform/files/long_path.h"
#include "platform/library/persistent_id.h"
#include "platform/music_app/mpris_values.h"
#include "platform/script/comparison.h"

#include <QByteArray>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace kelo::music_app {

using script::Descriptor;
using script::Failure;
using script::Outcome;
using script::Specifier;
using script::SpecifierPtr;
namespace errors = script::errors;

namespace {

// 33,554,432 bytes, the limit handed to LongPath::readFile for a cover file named by the player.
constexpr qint64 maximumArtworkBytes = 32LL * 1024 * 1024;

bool isTerm(const Specifier& s, const char* term) {
    return s.term == QLatin1String(term);
}

// Derives the ID from the path alone, so a playlist entry or the playing file can be matched with
// a library song without searching by title.
QString idOfPath(const QString& path) {
    return QString::fromStdString(PersistentID::ofPath(path));
}

// Hashes the UTF-8 form of the text. It serves as the ID of a playing track that has no local file
// path to derive one from.
QString idOfText(const QString& text) {
    return QString::fromStdString(Format::hexID(PersistentID::fnv1a64(text.toStdString())));
}

// Picks from candidates the way a reference's form says: by index, name or id.
template <class T, class Name, class Id>
Outcome<T> pick(const QList<T>& candidates, const Specifier& s, Name nameOf, Id idOf) {
    // Every form that finds nothing leaves the switch and ends in the same failure, which carries
    // the description of the whole reference.
    switch (s.form) {
    case Specifier::Form::Index: {
        // Negative indexes count from the end: with 5 candidates, -1 becomes 5 and -5 becomes 1,
        // while -6 becomes 0 and is refused. An index of 0 stays 0 and is refused too, as is any
        // index into an empty list.
        const qint64 i = s.index < 0 ? s.index + candidates.size() + 1 : s.index;
        if (i >= 1 && i <= candidates.size()) return candidates.at(i - 1);
        break;
    }
    // Names go through the scripts' own equality, so a lookup by name agrees with a comparison
    // written in a script. When several candidates share the name, the first in list order wins.
    case Specifier::Form::Name:
        for (const T& c : candidates)
            if (script::valuesEqual(Descriptor::text(nameOf(c)), Descriptor::text(s.key))) return c;
        break;
    // IDs are hexadecimal text, so letter case is ignored.
    case Specifier::Form::Id:
        for (const T& c : candidates)
            if (idOf(c).compare(s.key, Qt::CaseInsensitive) == 0) return c;
        break;
    default:
        break;
    }
    return missing(s.describe());
}

// Yields the wanted value only if the whole filter is one equality test on this property. Any
// other filter gives nullopt, which sends the caller to the general walk.
std::optional<QString> filterValue(const Specifier& s, const char* property) {
    if (!s.filter || s.filter->op != script::Test::Op::Equal ||
        s.filter->property != QLatin1String(property))
        return std::nullopt;
    return s.filter->value.stringValue();
}

} // namespace

// Looks at the form as well as the term: as a property only "current track" counts, and as an
// element only "track". The container is not examined here; track() and tracks() do that.
bool MusicApplication::Impl::designatesTrack(const Specifier& s) {
    if (s.form == Specifier::Form::Property) return isTerm(s, "current track");
    return isTerm(s, "track");
}

// The three element terms are accepted alike here; playlists() later separates the library from
// user playlists.
bool MusicApplication::Impl::designatesPlaylist(const Specifier& s) {
    if (s.form == Specifier::Form::Property) return isTerm(s, "current playlist");
    return isTerm(s, "library playlist") || isTerm(s, "user playlist") || isTerm(s, "playlist");
}

bool MusicApplication::Impl::designatesArtwork(const Specifier& s) {
    return s.form != Specifier::Form::Property && isTerm(s, "artwork");
}

SpecifierPtr MusicApplication::Impl::referenceTo(const TrackObject& t) {
    switch (t.kind) {
    case TrackObject::Kind::Current:
        return Specifier::property(nullptr, QStringLiteral("current track"));
    case TrackObject::Kind::Library:
        // Refers by ID rather than by position, so the reference still finds the song after the
        // library's order changes. The 0 fills the index slot, which the Id form does not use.
        return Specifier::element(nullptr, Specifier::Form::Id, QStringLiteral("track"), 0,
                                  t.song.id);
    case TrackObject::Kind::Entry:
        // Refers by position inside the playlist because one file may be listed twice: both
        // entries then share an ID but differ in position. The reference names a place, so it
        // designates another entry once earlier ones are inserted or removed.
        return Specifier::element(Specifier::element(nullptr, Specifier::Form::Id,
                                                     QStringLiteral("user playlist"), 0,
                                                     t.playlistId),
                                  Specifier::Form::Index, QStringLiteral("track"), t.position);
    }
    return nullptr;
}

SpecifierPtr MusicApplication::Impl::referenceTo(const PlaylistObject& p) {
    switch (p.kind) {
    case PlaylistObject::Kind::Current:
        return Specifier::property(nullptr, QStringLiteral("current playlist"));
    case PlaylistObject::Kind::Library:
        // There is a single library playlist, so index 1 always resolves to it in playlist().
        return Specifier::element(nullptr, Specifier::Form::Index,
                                  QStringLiteral("library playlist"), 1);
    case PlaylistObject::Kind::User:
        return Specifier::element(nullptr, Specifier::Form::Id, QStringLiteral("user playlist"), 0,
                                  p.playlist.id);
    }
    return nullptr;
}

// Merges the library's reading with this session's own edits. The result is a copy, so callers can
// change it without touching the cached list.
QList<LibrarySource::Playlist> MusicApplication::Impl::userPlaylists() {
    // Within a tell block the first reading is kept; at depth 0 each call reads again, because no
    // block end would come to drop an outdated list.
    if (!libraryPlaylists || tellDepth == 0) libraryPlaylists = library.playlists();
    QList<LibrarySource::Playlist> out = *libraryPlaylists;
    if (ownPlaylists.isEmpty()) return out;
    // Our unsaved changes win; once saved, the library's reading is the truth again.
    for (LibrarySource::Playlist& p : out) {
        const QString key = PersistentID::canonicalPath(p.path);
        const auto found = ownPlaylists.find(key);
        if (found == ownPlaylists.end()) continue;
        // An unsaved edit replaces the library's version. Once it is saved and the library lists
        // the playlist, the session copy is dropped, so later changes made to the file by others
        // show up.
        if (unsaved.contains(key))
            p = found.value();
        else
            ownPlaylists.erase(found);
    }
    // Adds playlists the library does not list yet, such as one just made. The stored path is
    // compared as it is, so entries of ownPlaylists must already hold the canonical path or they
    // would appear twice.
    for (const LibrarySource::Playlist& own : std::as_const(ownPlaylists)) {
        const bool listed = std::any_of(out.cbegin(), out.cend(), [&](const auto& p) {
            return PersistentID::canonicalPath(p.path) == own.path;
        });
        if (!listed) out.append(own);
    }
    return out;
}

// Only the term "library playlist" yields the library; "playlist" and "user playlist" both list
// user playlists alone.
Outcome<QList<PlaylistObject>> MusicApplication::Impl::playlists(const Specifier& s) {
    QList<PlaylistObject> candidates;
    if (isTerm(s, "library playlist")) {
        candidates.append(PlaylistObject{PlaylistObject::Kind::Library, {}});
    } else {
        for (const LibrarySource::Playlist& p : userPlaylists()) {
            // A test can ask for the name or the persistent ID; other terms are reported to the
            // filter as having no value.
            if (s.filter &&
                !s.filter->matches([&](const QString& term) -> std::optional<Descriptor> {
                    if (term == QLatin1String("name")) return Descriptor::text(p.name);
                    if (term == QLatin1String("persistent ID")) return Descriptor::text(p.id);
                    return std::nullopt;
                }))
                continue;
            candidates.append(PlaylistObject{PlaylistObject::Kind::User, p});
        }
    }
    return candidates;
}

Outcome<PlaylistObject> MusicApplication::Impl::playlist(const Specifier& s) {
    if (s.form == Specifier::Form::Property) {
        // Answered without asking the player, so success here does not mean that something is
        // playing.
        if (isTerm(s, "current playlist") && !s.container)
            return PlaylistObject{PlaylistObject::Kind::Current, {}};
        return missing(s.describe());
    }
    const Outcome<QList<PlaylistObject>> all = playlists(s);
    if (auto* f = std::get_if<Failure>(&all)) return *f;
    return pick<PlaylistObject>(
        std::get<QList<PlaylistObject>>(all), s,
        [](const PlaylistObject& p) {
            return p.kind == PlaylistObject::Kind::Library ? QStringLiteral("Library")
                                                           : p.playlist.name;
        },
        [](const PlaylistObject& p) { return p.playlist.id; });
}

// Lists the tracks in order with 1-based positions, which become the "index" property and, for
// entries, part of the reference.
Outcome<QList<TrackObject>> MusicApplication::Impl::tracksOf(const PlaylistObject& p) {
    QList<TrackObject> out;
    switch (p.kind) {
    case PlaylistObject::Kind::Library: {
        const QList<LibrarySource::Song> songs = library.songs();
        out.reserve(songs.size());
        for (qsizetype i = 0; i < songs.size(); ++i)
            out.append(TrackObject{TrackObject::Kind::Library, songs.at(i), {}, i + 1});
        return out;
    }
    case PlaylistObject::Kind::User:
        for (qsizetype i = 0; i < p.playlist.entries.size(); ++i) {
            const QString& path = p.playlist.entries.at(i);
            const QString name = BytePath::forDisplay(QFileInfo(path).completeBaseName());
            // An entry whose file the library does not know still becomes a track, titled by its
            // file name without the last suffix: "/a/Song.one.mp3" gives "Song.one". Its artist
            // and album are empty, and its duration of 0 makes trackProperty() report the duration
            // as missing. Dropping such entries would shift the positions of those after them.
            LibrarySource::Song song =
                library.song(idOfPath(path))
                    .value_or(LibrarySource::Song{idOfPath(path), path, name, {}, {}, 0});
            out.append(TrackObject{TrackObject::Kind::Entry, song, p.playlist.id, i + 1});
        }
        return out;
    case PlaylistObject::Kind::Current:
        // The current playlist cannot be listed here, so asking for its tracks ends in a failure
        // rather than an empty list.
        break;
    }
    return missing(QStringLiteral("the tracks of the current playlist"));
}

Outcome<QList<TrackObject>> MusicApplication::Impl::tracks(const Specifier& s) {
    // A reference without a container means the tracks of the whole library.
    PlaylistObject container{PlaylistObject::Kind::Library, {}};
    if (s.container) {
        if (!designatesPlaylist(*s.container)) return missing(s.describe());
        const Outcome<PlaylistObject> p = playlist(*s.container);
        if (auto* f = std::get_if<Failure>(&p)) return *f;
        container = std::get<PlaylistObject>(p);
    }
    const Outcome<QList<TrackObject>> all = tracksOf(container);
    if (std::holds_alternative<Failure>(all) || !s.filter) return all;
    QList<TrackObject> kept;
    for (const TrackObject& t : std::get<QList<TrackObject>>(all))
        if (s.filter->matches([&](const QString& term) -> std::optional<Descriptor> {
                // A property the track lacks becomes "no value" for the filter, so one track
                // without a duration does not make the whole listing fail.
                const Outcome<Descriptor> v = trackProperty(t, term);
                if (auto* d = std::get_if<Descriptor>(&v)) return *d;
                return std::nullopt;
            }))
            kept.append(t);
    return kept;
}

Outcome<TrackObject> MusicApplication::Impl::track(const Specifier& s) {
    if (s.form == Specifier::Form::Property) {
        if (!isTerm(s, "current track") || s.container) return missing(s.describe());
        // Read only to fail early when no track is loaded. The returned object holds no song data;
        // trackProperty() asks metadata() again when a value is needed.
        const Outcome<QVariantMap> meta = metadata();
        if (auto* f = std::get_if<Failure>(&meta)) return *f;
        return TrackObject{};
    }
    const bool inLibrary = !s.container || isTerm(*s.container, "library playlist");
    // Tracks by persistent ID are looked up directly rather than by a walk of the library.
    std::optional<QString> wanted;
    if (inLibrary && s.form == Specifier::Form::Id) wanted = s.key;
    // Covers "first track whose persistent ID is X", which means the same as a lookup by ID. Other
    // indexes or tests go through the filtered walk below.
    if (inLibrary && s.form == Specifier::Form::Index && s.index == 1)
        wanted = filterValue(s, "persistent ID");
    if (wanted) {
        if (auto song = library.song(*wanted))
            return TrackObject{TrackObject::Kind::Library, *song, {}, 0};
        return missing(s.describe());
    }
    if (s.container && !designatesPlaylist(*s.container)) return missing(s.describe());
    const Outcome<QList<TrackObject>> all = tracks(s);
    if (auto* f = std::get_if<Failure>(&all)) return *f;
    return pick<TrackObject>(
        std::get<QList<TrackObject>>(all), s, [](const TrackObject& t) { return t.song.title; },
        [](const TrackObject& t) { return t.song.id; });
}

// Library tracks and playlist entries are answered from the song stored in the object; the current
// track is answered from the player's metadata. A term without a usable value gives a failure.
Outcome<Descriptor> MusicApplication::Impl::trackProperty(const TrackObject& t,
                                                          const QString& term) {
    if (t.kind != TrackObject::Kind::Current) {
        const LibrarySource::Song& song = t.song;
        if (term == QLatin1String("name")) return Descriptor::text(song.title);
        if (term == QLatin1String("artist")) return Descriptor::text(song.artist);
        if (term == QLatin1String("album")) return Descriptor::text(song.album);
        if (term == QLatin1String("persistent ID")) return Descriptor::text(song.id);
        if (term == QLatin1String("duration") && song.duration > 0)
            return Descriptor::real(song.duration);
        // A fixed 0, so scripts that read the rating of such a track get a number and not an
        // error.
        if (term == QLatin1String("rating")) return Descriptor::integer(0);
        if (term == QLatin1String("index") && t.position > 0)
            return Descriptor::integer(t.position);
        return missing(term);
    }
    const Outcome<QVariantMap> meta = metadata();
    if (auto* f = std::get_if<Failure>(&meta)) return *f;
    const QVariantMap& m = std::get<QVariantMap>(meta);
    const std::optional<QString> url = mpris::text(m.value(QStringLiteral("xesam:url")));
    const QUrl location = url ? QUrl(*url) : QUrl();
    if (term == QLatin1String("name")) {
        if (auto title = mpris::text(m.value(QStringLiteral("xesam:title"))))
            return Descriptor::text(mpris::boundedText(*title));
        // Without a title the file name stands in. A stream with neither title nor local file gets
        // an empty name, not a failure.
        return Descriptor::text(mpris::boundedText(
            location.isLocalFile()
                ? BytePath::forDisplay(QFileInfo(BytePath::ofFileUrl(location)).completeBaseName())
                : QString()));
    }
    if (term == QLatin1String("artist"))
        return Descriptor::text(
            mpris::joinedText(m.value(QStringLiteral("xesam:artist"))).value_or(QString()));
    if (term == QLatin1String("album"))
        return Descriptor::text(mpris::boundedText(
            mpris::text(m.value(QStringLiteral("xesam:album"))).value_or(QString())));
    if (term == QLatin1String("duration")) {
        const auto micros = mpris::number(m.value(QStringLiteral("mpris:length")));
        // The finite check comes along with the sign check because NaN compares false with
        // everything and would pass "<= 0" unnoticed.
        if (!micros || !std::isfinite(*micros) || *micros <= 0)
            return missing(QStringLiteral("duration of current track"));
        // MPRIS gives the length in microseconds and scripts get seconds: 215000000 becomes 215.0.
        return Descriptor::real(*micros / 1e6);
    }
    if (term == QLatin1String("persistent ID")) {
        // A local file gets the same path-derived ID as a library song, so a script can take the
        // ID of the current track and look it up in the library.
        if (location.isLocalFile())
            return Descriptor::text(idOfPath(BytePath::ofFileUrl(location)));
        if (auto id = mpris::objectPath(m.value(QStringLiteral("mpris:trackid")));
            id && !id->isEmpty())
            return Descriptor::text(idOfText(*id));
        return missing(QStringLiteral("persistent ID of current track"));
    }
    if (term == QLatin1String("rating")) {
        const auto rating = mpris::number(m.value(QStringLiteral("xesam:userRating")));
        // NaN and infinity must be refused before the conversion below, since casting NaN to an
        // integer is undefined.
        if (!rating || !std::isfinite(*rating))
            return missing(QStringLiteral("rating of current track"));
        // MPRIS ratings run from 0.0 to 1.0 and scripts see 0 to 100: 0.8 becomes 80, and an
        // out-of-range 1.2 is held at 100.
        return Descriptor::integer(qint64(std::clamp(std::round(*rating * 100.0), 0.0, 100.0)));
    }
    // The index is the current track's place in the player's track list, not in the library. It
    // fails if the player gives no ID or list, or if the ID is not in the list.
    if (term == QLatin1String("index")) {
        const Outcome<QString> id = currentTrackId();
        if (auto* f = std::get_if<Failure>(&id)) return *f;
        const Outcome<QStringList> list = trackList();
        if (auto* f = std::get_if<Failure>(&list)) return *f;
        const qsizetype at = std::get<QStringList>(list).indexOf(std::get<QString>(id));
        if (at < 0) return missing(QStringLiteral("index of current track"));
        return Descriptor::integer(at + 1);
    }
    return missing(QStringLiteral("%1 of current track").arg(term));
}

// Only user playlists have a persistent ID. The current playlist has neither property here, so
// each term asked of it fails.
Outcome<Descriptor> MusicApplication::Impl::playlistProperty(const PlaylistObject& p,
                                                             const QString& term) {
    if (p.kind == PlaylistObject::Kind::User) {
        if (term == QLatin1String("name")) return Descriptor::text(p.playlist.name);
        if (term == QLatin1String("persistent ID")) return Descriptor::text(p.playlist.id);
    }
    if (p.kind == PlaylistObject::Kind::Library && term == QLatin1String("name"))
        return Descriptor::text(QStringLiteral("Library"));
    return missing(term);
}

// Tries the sources in order and returns the first that yields bytes: for the current track the
// player's art URL, then for either kind the library's artwork for the song's file. A source that
// gives nothing is passed over, not reported.
Outcome<QByteArray> MusicApplication::Impl::artworkBytes(const TrackObject& t) {
    auto fileBytes = [](const QString& path) -> std::optional<QByteArray> {
        std::optional<QByteArray> bytes = LongPath::readFile(path, maximumArtworkBytes);
        // An empty file counts as no artwork, so the search goes on to the next source.
        if (!bytes || bytes->isEmpty()) return std::nullopt;
        return bytes;
    };
    QString songPath;
    if (t.kind == TrackObject::Kind::Current) {
        const Outcome<QVariantMap> meta = metadata();
        if (auto* f = std::get_if<Failure>(&meta)) return *f;
        const QVariantMap& m = std::get<QVariantMap>(meta);
        if (auto art = mpris::text(m.value(QStringLiteral("mpris:artUrl")))) {
            const QUrl url(*art);
            if (url.isLocalFile()) {
                if (auto bytes = fileBytes(BytePath::ofFileUrl(url))) return *bytes;
            } else if (art->startsWith(QLatin1String("data:"))) {
                const qsizetype comma = art->indexOf(QLatin1Char(','));
                // The text before the first comma must end in the base64 marker: in
                // "data:image/png;base64,AAAA" the comma is at 21, so the first 21 characters are
                // tested and decoding starts at 22.
                if (comma > 0 && art->left(comma).endsWith(QLatin1String(";base64"))) {
                    const QByteArray bytes = QByteArray::fromBase64(art->mid(comma + 1).toLatin1());
                    if (!bytes.isEmpty()) return bytes;
                }
            }
        }
        if (auto url = mpris::text(m.value(QStringLiteral("xesam:url")))) {
            const QUrl location(*url);
            if (location.isLocalFile()) songPath = BytePath::ofFileUrl(location);
        }
    } else {
        songPath = t.song.path;
    }
    // The path stays empty when the playing track is not a local file, and then there is no file
    // to take artwork from.
    if (!songPath.isEmpty()) {
        const QByteArray bytes = library.artwork(songPath);
        if (!bytes.isEmpty()) return bytes;
    }
    return missing(QStringLiteral("artwork 1 of the track"));
}

} // namespace kelo::music_app
