#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <functional>

namespace kelo {

class MprisPlayerAdaptor;
class MprisProperties;
class MprisRootAdaptor;
class MprisTrackListAdaptor;
class PlayerService;
class PropertiesBatcher;

// The object at /org/mpris/MediaPlayer2: the three MPRIS2 adaptors over one PlayerService, their
// properties interface and their change signals. UI thread only.
class MprisObject : public QObject, public QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* kPath = "/org/mpris/MediaPlayer2";

    MprisObject(QDBusConnection connection, PlayerService& service, std::function<void()> quit,
                QObject* parent = nullptr);

    // Exports the adaptors on the connection; false (with the bus's reason) when it cannot.
    bool publish(QString* error);
    // Sends the property changes that are still pending.
    void flush();

private:
    QDBusConnection connection_;
    MprisRootAdaptor* root_;
    MprisPlayerAdaptor* player_;
    MprisTrackListAdaptor* trackList_;
    MprisProperties* properties_;
    PropertiesBatcher* batcher_;
};

} // namespace kelo
