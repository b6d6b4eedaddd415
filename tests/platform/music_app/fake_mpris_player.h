#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>
#include <QVariantMap>
#include <optional>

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
    // Holds the answer to the first property read until the next read arrives, and notes the
    // reads that arrived meanwhile: a client that waits for each answer before its next call
    // sends none of them.
    bool holdFirstRead = false;
    QStringList readsWhileHeld;

    QStringList takeCalls();

private:
    bool answer(const QDBusMessage& message, const QDBusConnection& connection);

    std::optional<QDBusMessage> held_;
    QString name_;
    QString connectionName_;
    QDBusConnection bus_;
};
