/*
 * Answers a script's requests to the Music application: it looks at the form of a specifier and at
 * what it designates, has Impl find the object, and returns a value, a reference or a failure. The
 * library source, the player's name, the D-Bus client and the tell depth are shared through Impl.
 * tellStarted() and tellEnded() must come in pairs, because the outermost end is what triggers the
 * saving. get() does most of the resolving; exists() relies on it except for artwork, where get()
 * relies on exists() instead.
 */
#include "platform/music_app/music_application.h"

#include "platform/music_app/mpris_values.h"
#include "platform/music_app/music_objects.h"
#include "platform/script/comparison.h"

#include <QDBusObjectPath>
#include <algorithm>
#include <cmath>

namespace kelo::music_app {

using script::Descriptor;
using script::Failure;
using script::Outcome;
using script::Specifier;
namespace errors = script::errors;

// exists() reads this failure's number as "no such object" and answers false, so use it for absent
// objects and not for calls that went wrong.
Failure missing(const QString& what) {
    return Failure{errors::missingObject, QStringLiteral("Can’t get %1.").arg(what)};
}

Failure notUnderstood(const QString& what) {
    return Failure{errors::notUnderstood, QStringLiteral("Music doesn’t understand %1.").arg(what)};
}

// `mpris` is built from the member `player`, since `playerName` has been moved from by then. This
// needs `player` to be declared before `mpris` in the class, as members are initialised in the
// order of their declaration.
MusicApplication::Impl::Impl(LibrarySource& source, QString playerName,
                             std::chrono::milliseconds timeout)
    : library(source), player(std::move(playerName)), callTimeout(timeout),
      mpris(MusicApplication::serviceName(player), timeout) {}

MusicApplication::MusicApplication(LibrarySource& library, QString player,
                                   std::chrono::milliseconds callTimeout)
    : d_(std::make_unique<Impl>(library, std::move(player), callTimeout)) {}

// Defined here, where Impl is a complete type, because std::unique_ptr needs that to delete it.
MusicApplication::~MusicApplication() = default;

QString MusicApplication::playerFromEnvironment() {
    const QString name = qEnvironmentVariable("KELO_PLAYER").trimmed();
    // An unset variable arrives as an empty string, which isPlayerName() refuses, so it also falls
    // back to the default.
    return isPlayerName(name) ? name : QStringLiteral("kelo");
}

bool MusicApplication::isPlayerName(QStringView player) {
    constexpr qsizetype longestBusName = 255;
    // The limit covers the whole bus name. The prefix takes 23 characters, which leaves at most
    // 232 for the player.
    if (player.isEmpty() || serviceName(QString()).size() + player.size() > longestBusName)
        return false;
    // The split keeps empty parts, so "a..b", ".a" and "a." are refused. "kelo.instance2" passes,
    // but "kelo.2" does not, as an element of a bus name may not begin with a digit.
    for (QStringView element : player.split(u'.')) {
        if (element.isEmpty() || element.front().isDigit()) return false;
        for (QChar c : element) {
            // The ranges are spelled out because QChar::isLetter() would also accept letters
            // outside ASCII, which a bus name cannot hold.
            const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                                 (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
            if (!allowed) return false;
        }
    }
    return true;
}

QString MusicApplication::serviceName(const QString& player) {
    return QStringLiteral("org.mpris.MediaPlayer2.") + player;
}

const QString& MusicApplication::player() const {
    return d_->player;
}

void MusicApplication::setPlayer(const QString& player) {
    if (player == d_->player) return;
    d_->player = player;
    // A client is tied to its service name on construction, so a change of player needs a new one.
    // The invalidation that follows keeps data of the previous player from answering for the new
    // one.
    d_->mpris = MprisClient(serviceName(player), d_->callTimeout);
    d_->invalidate();
}

const script::Terminology& MusicApplication::musicTerminology() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const script::Terminology terms = [] {
        script::Terminology t;
        t.properties = {
            QStringLiteral("player state"),     QStringLiteral("sound volume"),
            QStringLiteral("shuffle enabled"),  QStringLiteral("song repeat"),
            QStringLiteral("player position"),  QStringLiteral("current track"),
            QStringLiteral("current playlist"), QStringLiteral("name"),
            QStringLiteral("artist"),           QStringLiteral("album"),
            QStringLiteral("duration"),         QStringLiteral("persistent ID"),
            QStringLiteral("rating"),           QStringLiteral("index"),
            QStringLiteral("raw data"),
        };
        t.elements = {
            {QStringLiteral("track"), QStringLiteral("tracks")},
            {QStringLiteral("library playlist"), QStringLiteral("library playlists")},
            {QStringLiteral("user playlist"), QStringLiteral("user playlists")},
            {QStringLiteral("playlist"), QStringLiteral("playlists")},
            {QStringLiteral("artwork"), QStringLiteral("artworks")},
        };
        t.commands = {QStringLiteral("play"),       QStringLiteral("playpause"),
                      QStringLiteral("pause"),      QStringLiteral("stop"),
                      QStringLiteral("next track"), QStringLiteral("previous track"),
                      QStringLiteral("back track")};
        t.constants = {QStringLiteral("playing"), QStringLiteral("paused"),
                       QStringLiteral("stopped"), QStringLiteral("off"),
                       QStringLiteral("one"),     QStringLiteral("all")};
        return t;
    }();
    return terms;
}

const script::Terminology& MusicApplication::terminology() const {
    return musicTerminology();
}

void MusicApplication::tellStarted(const QStringList& mentioned) {
    // Tell blocks can nest. Only the outermost one reads ahead, and the `mentioned` list of an
    // inner block is not used.
    if (++d_->tellDepth == 1) d_->readAhead(mentioned);
}

std::optional<Failure> MusicApplication::tellEnded() {
    // The end of an inner block, say from depth 2 to 1, leaves everything in place for the block
    // around it and saves nothing.
    if (--d_->tellDepth > 0) return std::nullopt;
    // An end without a start would bring the depth to -1; back at 0, the next tellStarted() counts
    // as outermost again.
    d_->tellDepth = 0;
    d_->invalidate();
    d_->forgetLibraryPlaylists();
    // The result of saving is the result of the tell, so a playlist that could not be saved is
    // reported to the script here.
    return d_->saveOwn();
}

// ---- the object model

Outcome<Descriptor> MusicApplication::get(const Specifier& s) {
    Impl& d = *d_;
    if (s.form == Specifier::Form::Property) {
        // Without a container the property belongs to the application itself, such as "player
        // state".
        if (!s.container) return d.applicationProperty(s.term);
        const Specifier& owner = *s.container;
        if (Impl::designatesArtwork(owner)) {
            if (s.term != QLatin1String("raw data")) return missing(s.describe());
            // A track has at most one artwork, so only "artwork 1" with a container can be
            // resolved; count() and exists() keep to the same rule.
            if (owner.form != Specifier::Form::Index || owner.index != 1 || !owner.container)
                return missing(owner.describe());
            const Outcome<TrackObject> t = d.track(*owner.container);
            if (auto* f = std::get_if<Failure>(&t)) return *f;
            const Outcome<QByteArray> bytes = d.artworkBytes(std::get<TrackObject>(t));
            if (auto* f = std::get_if<Failure>(&bytes)) return *f;
            return Descriptor::data(std::get<QByteArray>(bytes));
        }
        if (Impl::designatesTrack(owner)) {
            const Outcome<TrackObject> t = d.track(owner);
            if (auto* f = std::get_if<Failure>(&t)) return *f;
            return d.trackProperty(std::get<TrackObject>(t), s.term);
        }
        if (Impl::designatesPlaylist(owner)) {
            const Outcome<PlaylistObject> p = d.playlist(owner);
            if (auto* f = std::get_if<Failure>(&p)) return *f;
            return d.playlistProperty(std::get<PlaylistObject>(p), s.term);
        }
        return missing(s.describe());
    }
    if (Impl::designatesTrack(s)) {
        // "every" gives a list of references, which is empty when nothing matches, while the other
        // forms give one reference or a failure. The references are built from the tracks found,
        // not from `s`.
        if (s.form == Specifier::Form::Every) {
            const Outcome<QList<TrackObject>> all = d.tracks(s);
            if (auto* f = std::get_if<Failure>(&all)) return *f;
            QList<Descriptor> refs;
            for (const TrackObject& t : std::get<QList<TrackObject>>(all))
                refs.append(Descriptor::reference(Impl::referenceTo(t)));
            return Descriptor::list(refs);
        }
        const Outcome<TrackObject> t = d.track(s);
        if (auto* f = std::get_if<Failure>(&t)) return *f;
        return Descriptor::reference(Impl::referenceTo(std::get<TrackObject>(t)));
    }
    if (Impl::designatesPlaylist(s)) {
        if (s.form == Specifier::Form::Every) {
            const Outcome<QList<PlaylistObject>> all = d.playlists(s);
            if (auto* f = std::get_if<Failure>(&all)) return *f;
            QList<Descriptor> refs;
            for (const PlaylistObject& p : std::get<QList<PlaylistObject>>(all))
                refs.append(Descriptor::reference(Impl::referenceTo(p)));
            return Descriptor::list(refs);
        }
        const Outcome<PlaylistObject> p = d.playlist(s);
        if (auto* f = std::get_if<Failure>(&p)) return *f;
        return Descriptor::reference(Impl::referenceTo(std::get<PlaylistObject>(p)));
    }
    if (Impl::designatesArtwork(s)) {
        // exists() handles artwork without calling get(), so the two do not recurse into each
        // other.
        const Outcome<bool> there = exists(s);
        if (auto* f = std::get_if<Failure>(&there)) return *f;
        if (!std::get<bool>(there)) return missing(s.describe());
        // The reference holds a copy of the specifier, as `s` itself belongs to the caller.
        return Descriptor::reference(std::make_shared<Specifier>(s));
    }
    return missing(s.describe());
}

std::optional<Failure> MusicApplication::set(const Specifier& s, const Descriptor& value) {
    // Only properties of the application can be set. One with a container, such as the name of a
    // track, is refused before `value` is looked at.
    if (s.form != Specifier::Form::Property || s.container)
        return Failure{-10006, QStringLiteral("Can’t set %1.").arg(s.describe())};
    return d_->setApplicationProperty(s.term, value);
}

Outcome<qint64> MusicApplication::count(const Specifier& s) {
    Impl& d = *d_;
    if (s.form != Specifier::Form::Every)
        return notUnderstood(QStringLiteral("count of %1").arg(s.describe()));
    if (Impl::designatesTrack(s)) {
        // The player's current playlist is its track list, known only by its length.
        if (s.container && s.container->form == Specifier::Form::Property &&
            s.container->term == QLatin1String("current playlist") && !s.filter) {
            // The number of entries is enough here, so no entry has to be resolved to a track.
            // With a filter the tracks themselves are needed, and the request goes on to tracks()
            // below.
            const Outcome<QStringList> list = d.trackList();
            if (auto* f = std::get_if<Failure>(&list)) return *f;
            return qint64(std::get<QStringList>(list).size());
        }
        const Outcome<QList<TrackObject>> all = d.tracks(s);
        if (auto* f = std::get_if<Failure>(&all)) return *f;
        return qint64(std::get<QList<TrackObject>>(all).size());
    }
    if (Impl::designatesPlaylist(s)) {
        const Outcome<QList<PlaylistObject>> all = d.playlists(s);
        if (auto* f = std::get_if<Failure>(&all)) return *f;
        return qint64(std::get<QList<PlaylistObject>>(all).size());
    }
    if (Impl::designatesArtwork(s) && s.container) {
        const Outcome<TrackObject> t = d.track(*s.container);
        if (auto* f = std::get_if<Failure>(&t)) return *f;
        const Outcome<QByteArray> bytes = d.artworkBytes(std::get<TrackObject>(t));
        // The count is 1 or 0. Artwork that cannot be had counts as 0, whereas a failure to find
        // the track itself is returned above.
        return std::holds_alternative<QByteArray>(bytes) ? 1 : 0;
    }
    return notUnderstood(QStringLiteral("count of %1").arg(s.describe()));
}

Outcome<bool> MusicApplication::exists(const Specifier& s) {
    Outcome<Descriptor> got = missing(s.describe());
    // Artwork must be answered in this branch, since get() asks exists() about it. For "artwork 2"
    // the answer is false without looking up the track.
    if (Impl::designatesArtwork(s) && s.form != Specifier::Form::Property) {
        if (!s.container || s.form != Specifier::Form::Index || s.index != 1) return false;
        const Outcome<TrackObject> t = d_->track(*s.container);
        if (auto* f = std::get_if<Failure>(&t))
            got = *f;
        else {
            const Outcome<QByteArray> bytes = d_->artworkBytes(std::get<TrackObject>(t));
            if (auto* failure = std::get_if<Failure>(&bytes))
                got = *failure;
            else
                got = Descriptor();
        }
    } else {
        // Existence is tested by resolving the specifier in full. An "every" specifier therefore
        // exists even when its list turns out to be empty.
        got = get(s);
    }
    if (auto* f = std::get_if<Failure>(&got)) {
        // Only a missing object means false. A timeout or a player that is not running stays a
        // failure, so that a script does not mistake a silent player for an absent object.
        if (f->number == errors::missingObject) return false;
        return *f;
    }
    return true;
}

} // namespace kelo::music_app
