#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>
#include <QVariantMap>

// An MPRIS2 player for tests, on its own connection to the session bus. Its properties are
// plain maps the test fills in any shape (missing keys, wrong types); method calls are recorded.
// Lives on the thread that runs the event loop (the test's main thread).
class FakeMprisPlayer : public QDBusVirtualObject {
public:
    enum class Mode { Answer, Hang, Refuse };

    explicit FakeMprisPlayer(QString name);
    ~FakeMprisPlayer() override;

    bool start();  // registers the bus name
    void vanish(); // gives up the bus name

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // Guarded by `mutex`: the test thread reads while the bus thread writes.
    QMutex mutex;
    QVariantMap player;    // org.mpris.MediaPlayer2.Player properties
    QVariantMap trackList; // org.mpris.MediaPlayer2.TrackList properties; empty: no such interface
    QStringList calls;     // "OpenUri file:///...", "SetPosition /t/2 750000", "Set Volume 0.5"
    QStringList reads;     // "GetAll Player", "Get TrackList Tracks"
    Mode mode = Mode::Answer;

    QStringList takeCalls();

private:
    QString name_;
    QString connectionName_;
    QDBusConnection bus_;
};
