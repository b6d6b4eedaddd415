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
namespace errors = script::errors;

namespace {

// Hands over a reply that can be collected once, so the optional must hold one. The reset is
// needed because an optional that was moved from still counts as filled, and the next read would
// try to use it again.
MprisClient::Pending take(std::optional<MprisClient::Pending>& ahead) {
    MprisClient::Pending pending = std::move(*ahead);
    ahead.reset();
    return pending;
}

// Compares whole list elements, ignoring case, so a list holding "current track" does not by that
// alone mention "track".
bool mentionsAny(const QStringList& mentioned, std::initializer_list<const char*> terms) {
    return std::any_of(terms.begin(), terms.end(), [&](const char* term) {
        return mentioned.contains(QLatin1String(term), Qt::CaseInsensitive);
    });
}

} // namespace

void MusicApplication::Impl::readAhead(const QStringList& mentioned) {
    // Worth it only for a block that reads both the player's properties and its track list:
    // the two calls then travel at once rather than one after the other.
    const bool readsPlayer =
        mentionsAny(mentioned, {"player state", "sound volume", "shuffle enabled", "song repeat",
                                "player position", "current track"});
    const bool readsTrackList =
        (mentionsAny(mentioned, {"current track"}) && mentionsAny(mentioned, {"index"})) ||
        (mentionsAny(mentioned, {"current playlist"}) &&
         mentionsAny(mentioned, {"track", "tracks"}));
    if (!readsPlayer || !readsTrackList) return;
    playerAhead = mpris.sendAllProperties(MprisClient::playerInterface);
    trackListAhead = mpris.sendProperty(MprisClient::trackListInterface, QStringLiteral("Tracks"));
}

Outcome<QVariantMap> MusicApplication::Impl::playerProperties() {
    if (playerCache) return *playerCache;
    // A request sent ahead is used up by the first read; later reads that find no cache make their
    // own call.
    Outcome<QVariantMap> all = playerAhead ? mpris.allPropertiesOf(take(playerAhead))
                                           : mpris.allProperties(MprisClient::playerInterface);
    // Just a successful reading inside a tell block is kept. After a failure the next read asks
    // the player again.
    if (auto* map = std::get_if<QVariantMap>(&all); map && tellDepth > 0) playerCache = *map;
    return all;
}

Outcome<QVariant> MusicApplication::Impl::playerProperty(const QString& name) {
    const Outcome<QVariantMap> all = playerProperties();
    if (auto* f = std::get_if<Failure>(&all)) return *f;
    const QVariantMap& map = std::get<QVariantMap>(all);
    const auto found = map.constFind(name);
    // An absent property is a failure too. Callers tell it from an unreachable player by the
    // failure's number.
    if (found == map.constEnd()) return missing(name);
    return *found;
}

Outcome<QVariantMap> MusicApplication::Impl::metadata() {
    if (metadataCache) return *metadataCache;
    const Outcome<QVariant> raw = playerProperty(QStringLiteral("Metadata"));
    if (auto* f = std::get_if<Failure>(&raw)) {
        // A player that cannot be reached is reported as such, while one without this property is
        // treated as having no track loaded.
        if (f->number != errors::missingObject) return *f;
        return missing(QStringLiteral("current track"));
    }
    const std::optional<QVariantMap> map = mpris::map(std::get<QVariant>(raw));
    // A map with neither a track id nor a URL identifies no track, even if it has a title, and
    // counts as nothing loaded.
    if (!map || map->isEmpty() ||
        (!map->contains(QStringLiteral("mpris:trackid")) &&
         !map->contains(QStringLiteral("xesam:url"))))
        return missing(QStringLiteral("current track"));
    // playerCache is filled just inside a tell block, so tying the decoded map to it keeps both
    // for the same time. invalidate() has to clear the two together.
    if (playerCache) metadataCache = *map;
    return *map;
}

Outcome<QString> MusicApplication::Impl::currentTrackId() {
    const Outcome<QVariantMap> meta = metadata();
    if (auto* f = std::get_if<Failure>(&meta)) return *f;
    const auto id =
        mpris::objectPath(std::get<QVariantMap>(meta).value(QStringLiteral("mpris:trackid")));
    // The id can be missing although metadata() succeeded, because a URL alone is enough there.
    if (!id || id->isEmpty()) return missing(QStringLiteral("the current track’s id"));
    return *id;
}

Outcome<QStringList> MusicApplication::Impl::trackList() {
    if (trackListCache) return *trackListCache;
    Outcome<QStringList> list = readTrackList();
    // Failures are kept as well, unlike in playerProperties(), so a player without a track list is
    // asked once per block and not at every index.
    if (tellDepth > 0) trackListCache = list;
    return list;
}

Outcome<QStringList> MusicApplication::Impl::readTrackList() {
    const Outcome<QVariant> raw =
        trackListAhead ? mpris.propertyOf(take(trackListAhead), QStringLiteral("Tracks"))
                       : mpris.property(MprisClient::trackListInterface, QStringLiteral("Tracks"));
    if (auto* f = std::get_if<Failure>(&raw)) {
        if (f->number == errors::applicationNotRunning || f->number == errors::timedOut ||
            f->number == errors::accessRefused)
            return *f;
        return missing(QStringLiteral("the tracks of the current playlist"));
    }
    if (auto paths = mpris::objectPaths(std::get<QVariant>(raw))) return *paths;
    return missing(QStringLiteral("the tracks of the current playlist"));
}

Outcome<Descriptor> MusicApplication::Impl::applicationProperty(const QString& term) {
    // Each property is read on its own: one the player lacks or sends with the wrong type reads
    // as its default (state "", volume 0, no shuffle, repeat off, position 0), so that one odd
    // value spoils nothing else. Only a failure to reach the player fails.
    const auto read = [&](const char* name) -> Outcome<std::optional<QVariant>> {
        const Outcome<QVariant> v = playerProperty(QString::fromLatin1(name));
        if (auto* f = std::get_if<Failure>(&v)) {
            if (f->number != errors::missingObject) return *f;
            return std::optional<QVariant>();
        }
        return std::optional<QVariant>(std::get<QVariant>(v));
    };
    const auto readAs = [&](const char* name, auto convert) {
        using Value = typename decltype(convert(QVariant()))::value_type;
        const Outcome<std::optional<QVariant>> v = read(name);
        if (auto* f = std::get_if<Failure>(&v)) return Outcome<std::optional<Value>>(*f);
        const std::optional<QVariant>& raw = std::get<std::optional<QVariant>>(v);
        return Outcome<std::optional<Value>>(raw ? convert(*raw) : std::nullopt);
    };
    const auto finite = [](const QVariant& v) -> std::optional<double> {
        const auto n = mpris::number(v);
        return n && std::isfinite(*n) ? n : std::nullopt;
    };
    if (term == QLatin1String("player state")) {
        const auto status = readAs("PlaybackStatus", mpris::text);
        if (auto* f = std::get_if<Failure>(&status)) return *f;
        // A status MPRIS2 does not know reads as unknown (""), as a missing or mistyped one does.
        const QString word = std::get<std::optional<QString>>(status).value_or(QString()).toLower();
        const bool known = word == QLatin1String("playing") || word == QLatin1String("paused") ||
                           word == QLatin1String("stopped");
        return Descriptor::constant(known ? word : QString());
    }
    if (term == QLatin1String("sound volume")) {
        const auto volume = readAs("Volume", finite);
        if (auto* f = std::get_if<Failure>(&volume)) return *f;
        const double level = std::get<std::optional<double>>(volume).value_or(0.0);
        return Descriptor::integer(qint64(std::clamp(std::round(level * 100.0), 0.0, 100.0)));
    }
    if (term == QLatin1String("shuffle enabled")) {
        const auto on = readAs("Shuffle", mpris::boolean);
        if (auto* f = std::get_if<Failure>(&on)) return *f;
        return Descriptor::boolean(std::get<std::optional<bool>>(on).value_or(false));
    }
    if (term == QLatin1String("song repeat")) {
        const auto loop = readAs("LoopStatus", mpris::text);
        if (auto* f = std::get_if<Failure>(&loop)) return *f;
        const QString word = std::get<std::optional<QString>>(loop).value_or(QString());
        if (word == QLatin1String("Track")) return Descriptor::constant(QStringLiteral("one"));
        if (word == QLatin1String("Playlist")) return Descriptor::constant(QStringLiteral("all"));
        return Descriptor::constant(QStringLiteral("off"));
    }
    if (term == QLatin1String("player position")) {
        const auto micros = readAs("Position", finite);
        if (auto* f = std::get_if<Failure>(&micros)) return *f;
        return Descriptor::real(
            std::max(0.0, std::get<std::optional<double>>(micros).value_or(0.0)) / 1e6);
    }
    if (term == QLatin1String("current track")) {
        const Outcome<QVariantMap> meta = metadata();
        if (auto* f = std::get_if<Failure>(&meta)) return *f;
        return Descriptor::reference(referenceTo(TrackObject{}));
    }
    if (term == QLatin1String("current playlist"))
        return Descriptor::reference(
            referenceTo(PlaylistObject{PlaylistObject::Kind::Current, {}}));
    return missing(term);
}

std::optional<Failure> MusicApplication::Impl::setApplicationProperty(const QString& term,
                                                                      const Descriptor& value) {
    // Done before the value is even checked, so a refused change also drops the readings. The
    // track id needed for a new position is thereby read afresh.
    invalidate();
    const char* interface = MprisClient::playerInterface;
    // Accepts integers and finite reals. Text such as "50" is not converted and leads to the type
    // failure.
    auto number = [&]() -> std::optional<double> {
        if (value.kind() == Descriptor::Kind::Integer) return double(value.integerValue());
        if (value.kind() == Descriptor::Kind::Real && std::isfinite(value.realValue()))
            return value.realValue();
        return std::nullopt;
    };
    auto cantMake = [&](const QString& type) {
        return Failure{
            errors::cantMakeType,
            QStringLiteral("Can’t make %1 into type %2.").arg(script::literalForm(value), type)};
    };
    if (term == QLatin1String("sound volume")) {
        const auto level = number();
        if (!level) return cantMake(QStringLiteral("integer"));
        // Rounds to a whole percentage before scaling: 45.6 becomes 46 and is sent as 0.46. Values
        // out of range are held at the nearest limit and not refused, so 150 sends 1.0.
        return mpris.setProperty(interface, QStringLiteral("Volume"),
                                 std::clamp(std::round(*level), 0.0, 100.0) / 100.0);
    }
    if (term == QLatin1String("shuffle enabled")) {
        if (value.kind() != Descriptor::Kind::Boolean) return cantMake(QStringLiteral("boolean"));
        return mpris.setProperty(interface, QStringLiteral("Shuffle"), value.booleanValue());
    }
    if (term == QLatin1String("song repeat")) {
        // Both the constant and the same word as text are accepted, in any case. Another kind of
        // value gives an empty word, which matches nothing and is refused below.
        const QString word =
            value.kind() == Descriptor::Kind::Constant || value.kind() == Descriptor::Kind::Text
                ? value.stringValue().toLower()
                : QString();
        const QString loop = word == QLatin1String("off")   ? QStringLiteral("None")
                             : word == QLatin1String("one") ? QStringLiteral("Track")
                             : word == QLatin1String("all") ? QStringLiteral("Playlist")
                                                            : QString();
        if (loop.isEmpty()) return cantMake(QStringLiteral("song repeat"));
        return mpris.setProperty(interface, QStringLiteral("LoopStatus"), loop);
    }
    if (term == QLatin1String("player position")) {
        const auto seconds = number();
        if (!seconds || *seconds < 0) return cantMake(QStringLiteral("player position"));
        // SetPosition has to name the track it is meant for, so a seek fails when the player gives
        // no track id, even if a track is loaded.
        const Outcome<QString> id = currentTrackId();
        if (auto* f = std::get_if<Failure>(&id)) return *f;
        const qlonglong micros = qlonglong(std::llround(*seconds * 1e6));
        // The arguments need these exact types to travel as a D-Bus object path and a 64-bit
        // integer. 12.5 seconds are sent as 12500000 microseconds.
        return mpris.call(interface, QStringLiteral("SetPosition"),
                          {QVariant::fromValue(QDBusObjectPath(std::get<QString>(id))),
                           QVariant::fromValue(micros)});
    }
    // Terms that can be read but not set, such as "player state" and "current track", end here
    // too.
    return Failure{-10006, QStringLiteral("Can’t set %1.").arg(term)};
}

} // namespace kelo::music_app
