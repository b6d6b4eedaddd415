#pragma once

#include "platform/script/descriptor.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusPendingCall>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <optional>
#include <variant>

namespace kelo::music_app {

// Calls to one MPRIS2 player (org.mpris.MediaPlayer2.<player>) on the session bus,
// each with a timeout, waited for at once or later; D-Bus errors come back as script failures with the platform's numbers.
// Used by the script worker thread only.
class MprisClient {
public:
    static constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";
    static constexpr const char* trackListInterface = "org.mpris.MediaPlayer2.TrackList";

    // A call sent without waiting for its answer: taken later by the matching ...Of() call.
    struct Pending {
        std::variant<script::Failure, QDBusPendingCall> sent;
        QString what;
    };

    MprisClient(QString service, std::chrono::milliseconds timeout);

    const QString& service() const { return service_; }

    script::Outcome<QVariantMap> allProperties(const char* interface);
    script::Outcome<QVariant> property(const char* interface, const QString& name);
    // The same in two steps, so that several calls can be on their way at once.
    Pending sendAllProperties(const char* interface);
    Pending sendProperty(const char* interface, const QString& name);
    script::Outcome<QVariantMap> allPropertiesOf(Pending pending);
    script::Outcome<QVariant> propertyOf(Pending pending, const QString& name);
    std::optional<script::Failure> setProperty(const char* interface, const QString& name,
                                               const QVariant& value);
    std::optional<script::Failure> call(const char* interface, const QString& method,
                                        const QVariantList& arguments = {});

    // The failure for a D-Bus error met while doing `what` ("get player position").
    static script::Failure failureOf(const QDBusError& error, const QString& what);

private:
    Pending send(const char* interface, const QString& method, const QVariantList& arguments,
                 const QString& what);
    script::Outcome<QVariantList> receive(Pending pending);
    script::Outcome<QVariantList> invoke(const char* interface, const QString& method,
                                         const QVariantList& arguments, const QString& what);

    QString service_;
    int timeoutMs_;
};

} // namespace kelo::music_app
