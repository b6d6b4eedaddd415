#pragma once

#include "platform/script/descriptor.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <optional>

namespace kelo::music_app {

// Blocking calls to one MPRIS2 player (org.mpris.MediaPlayer2.<player>) on the session bus,
// each with a timeout; D-Bus errors come back as script failures with the platform's numbers.
// Used by the script worker thread only.
class MprisClient {
public:
    static constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";
    static constexpr const char* trackListInterface = "org.mpris.MediaPlayer2.TrackList";

    MprisClient(QString service, std::chrono::milliseconds timeout);

    const QString& service() const { return service_; }

    script::Outcome<QVariantMap> allProperties(const char* interface);
    script::Outcome<QVariant> property(const char* interface, const QString& name);
    std::optional<script::Failure> setProperty(const char* interface, const QString& name,
                                               const QVariant& value);
    std::optional<script::Failure> call(const char* interface, const QString& method,
                                        const QVariantList& arguments = {});

    // The failure for a D-Bus error met while doing `what` ("get player position").
    static script::Failure failureOf(const QDBusError& error, const QString& what);

private:
    script::Outcome<QVariantList> invoke(const char* interface, const QString& method,
                                         const QVariantList& arguments, const QString& what);

    QString service_;
    int timeoutMs_;
};

} // namespace kelo::music_app
