#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace kelo::testing {

// An MPRIS2 player of the kind other programs are: it answers the Player interface's property
// reads from a table the test gives (any D-Bus types), has no TrackList, and accepts every
// method call; or it refuses every call with one D-Bus error. It owns
// org.mpris.MediaPlayer2.<name> on a connection of its own. Test thread only.
class OddPlayer final : public QDBusVirtualObject {
public:
    OddPlayer(const QString& name, QVariantMap playerProperties,
              std::optional<QString> refusal = std::nullopt);
    ~OddPlayer() override;

    bool registered() const { return registered_; }
    // What the Player interface's property `name` reads from now on.
    void setPlayerProperty(const QString& name, const QVariant& value) {
        properties_.insert(name, value);
    }
    // Told of every message the player receives, before it answers.
    std::function<void(const QDBusMessage&)> received;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection connection_;
    QString service_;
    QVariantMap properties_;
    std::optional<QString> refusal_;
    bool registered_ = false;
};

} // namespace kelo::testing
