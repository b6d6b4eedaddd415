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

Outcome<QVariantMap> MusicApplication::Impl::playerProperties() {
    if (playerCache) return *playerCache;
    Outcome<QVariantMap> all = mpris.allProperties(MprisClient::playerInterface);
    if (auto* map = std::get_if<QVariantMap>(&all); map && tellDepth > 0) playerCache = *map;
    return all;
}

Outcome<QVariant> MusicApplication::Impl::playerProperty(const QString& name) {
    const Outcome<QVariantMap> all = playerProperties();
    if (auto* f = std::get_if<Failure>(&all)) return *f;
    const QVariantMap& map = std::get<QVariantMap>(all);
    const auto found = map.constFind(name);
    if (found == map.constEnd()) return missing(name);
    return *found;
}

Outcome<QVariantMap> MusicApplication::Impl::metadata() {
    const Outcome<QVariant> raw = playerProperty(QStringLiteral("Metadata"));
    if (auto* f = std::get_if<Failure>(&raw)) {
        if (f->number != errors::missingObject) return *f;
        return missing(QStringLiteral("current track"));
    }
    const std::optional<QVariantMap> map = mpris::map(std::get<QVariant>(raw));
    if (!map || map->isEmpty() ||
        (!map->contains(QStringLiteral("mpris:trackid")) &&
         !map->contains(QStringLiteral("xesam:url"))))
        return missing(QStringLiteral("current track"));
    return *map;
}

Outcome<QString> MusicApplication::Impl::currentTrackId() {
    const Outcome<QVariantMap> meta = metadata();
    if (auto* f = std::get_if<Failure>(&meta)) return *f;
    const auto id =
        mpris::objectPath(std::get<QVariantMap>(meta).value(QStringLiteral("mpris:trackid")));
    if (!id || id->isEmpty()) return missing(QStringLiteral("the current track’s id"));
    return *id;
}

Outcome<QStringList> MusicApplication::Impl::trackList() {
    const Outcome<QVariant> raw =
        mpris.property(MprisClient::trackListInterface, QStringLiteral("Tracks"));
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
    auto read = [&](const char* name) { return playerProperty(QString::fromLatin1(name)); };
    if (term == QLatin1String("player state")) {
        const Outcome<QVariant> v = read("PlaybackStatus");
        if (auto* f = std::get_if<Failure>(&v)) return *f;
        const auto status = mpris::text(std::get<QVariant>(v));
        if (!status || status->isEmpty()) return missing(term);
        return Descriptor::constant(status->toLower());
    }
    if (term == QLatin1String("sound volume")) {
        const Outcome<QVariant> v = read("Volume");
        if (auto* f = std::get_if<Failure>(&v)) return *f;
        const auto volume = mpris::number(std::get<QVariant>(v));
        if (!volume || !std::isfinite(*volume)) return missing(term);
        return Descriptor::integer(qint64(std::clamp(std::round(*volume * 100.0), 0.0, 100.0)));
    }
    // Shuffle and LoopStatus are optional in MPRIS2: a player without them neither shuffles
    // nor repeats.
    auto absent = [&](const char* name) {
        const Outcome<QVariantMap> all = playerProperties();
        return std::holds_alternative<QVariantMap>(all) &&
               !std::get<QVariantMap>(all).contains(QString::fromLatin1(name));
    };
    if (term == QLatin1String("shuffle enabled")) {
        if (absent("Shuffle")) return Descriptor::boolean(false);
        const Outcome<QVariant> v = read("Shuffle");
        if (auto* f = std::get_if<Failure>(&v)) return *f;
        const auto on = mpris::boolean(std::get<QVariant>(v));
        if (!on) return missing(term);
        return Descriptor::boolean(*on);
    }
    if (term == QLatin1String("song repeat")) {
        if (absent("LoopStatus")) return Descriptor::constant(QStringLiteral("off"));
        const Outcome<QVariant> v = read("LoopStatus");
        if (auto* f = std::get_if<Failure>(&v)) return *f;
        const auto loop = mpris::text(std::get<QVariant>(v));
        if (loop == QLatin1String("None")) return Descriptor::constant(QStringLiteral("off"));
        if (loop == QLatin1String("Track")) return Descriptor::constant(QStringLiteral("one"));
        if (loop == QLatin1String("Playlist")) return Descriptor::constant(QStringLiteral("all"));
        return missing(term);
    }
    if (term == QLatin1String("player position")) {
        const Outcome<QVariant> v = read("Position");
        if (auto* f = std::get_if<Failure>(&v)) return *f;
        const auto micros = mpris::number(std::get<QVariant>(v));
        if (!micros || !std::isfinite(*micros)) return missing(term);
        return Descriptor::real(std::max(0.0, *micros) / 1e6);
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
    invalidate();
    const char* player = MprisClient::playerInterface;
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
        return mpris.setProperty(player, QStringLiteral("Volume"),
                                 std::clamp(std::round(*level), 0.0, 100.0) / 100.0);
    }
    if (term == QLatin1String("shuffle enabled")) {
        if (value.kind() != Descriptor::Kind::Boolean) return cantMake(QStringLiteral("boolean"));
        return mpris.setProperty(player, QStringLiteral("Shuffle"), value.booleanValue());
    }
    if (term == QLatin1String("song repeat")) {
        const QString word =
            value.kind() == Descriptor::Kind::Constant || value.kind() == Descriptor::Kind::Text
                ? value.stringValue().toLower()
                : QString();
        const QString loop = word == QLatin1String("off")   ? QStringLiteral("None")
                             : word == QLatin1String("one") ? QStringLiteral("Track")
                             : word == QLatin1String("all") ? QStringLiteral("Playlist")
                                                            : QString();
        if (loop.isEmpty()) return cantMake(QStringLiteral("song repeat"));
        return mpris.setProperty(player, QStringLiteral("LoopStatus"), loop);
    }
    if (term == QLatin1String("player position")) {
        const auto seconds = number();
        if (!seconds || *seconds < 0) return cantMake(QStringLiteral("player position"));
        const Outcome<QString> id = currentTrackId();
        if (auto* f = std::get_if<Failure>(&id)) return *f;
        const qlonglong micros = qlonglong(std::llround(*seconds * 1e6));
        return mpris.call(player, QStringLiteral("SetPosition"),
                          {QVariant::fromValue(QDBusObjectPath(std::get<QString>(id))),
                           QVariant::fromValue(micros)});
    }
    return Failure{-10006, QStringLiteral("Can’t set %1.").arg(term)};
}

} // namespace kelo::music_app
