#pragma once

#include "qt_printers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

namespace kelo::test {

// Audio files made for a test with gst-launch-1.0, `seconds` long.
enum class AudioKind { Wav, Flac, Ogg };
QString makeAudioFile(const QString& path, double seconds, AudioKind kind = AudioKind::Wav);

// Runs `condition` against the event loop until it holds or `timeoutMs` pass. The default is
// generous, so that only what never comes fails, however loaded the machine.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000);

// One running kelo-music on the test's private session bus, with a D-Bus client for it and a
// record of every signal it sent. Lives on the test's main thread.
class MusicProcess : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.mpris.MediaPlayer2.kelo";
    static constexpr const char* kPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";
    static constexpr const char* kTrackList = "org.mpris.MediaPlayer2.TrackList";
    static constexpr const char* kRoot = "org.mpris.MediaPlayer2";

    explicit MusicProcess(const QString& home);
    ~MusicProcess() override;

    // Starts the program and waits until it owns its bus name.
    bool start();
    QProcess& process() { return process_; }

    QDBusMessage call(const QString& interface, const QString& method,
                      const QVariantList& args = {});
    QVariant get(const QString& interface, const QString& property);
    QVariantMap getAll(const QString& interface);
    QDBusMessage set(const QString& interface, const QString& property, const QVariant& value);

    // The state through the properties, for waiting.
    QString status() { return get(kPlayer, "PlaybackStatus").toString(); }
    QVariantMap metadata();
    QString currentTrackId();
    QString currentTitle() { return metadata().value("xesam:title").toString(); }
    QDBusMessage openFile(const QString& path);

    // Signals received since the start (or the last clear).
    struct Changed {
        QString interface;
        QVariantMap values;
        QStringList invalidated;
    };
    std::vector<Changed> changes;
    std::vector<qlonglong> seeks;
    std::vector<QString> replacedCurrent;
    std::vector<QString> metadataChanged; // track ids of TrackMetadataChanged
    void clearSignals();

private slots:
    void onPropertiesChanged(const QDBusMessage& message);
    void onSeeked(const QDBusMessage& message);
    void onTrackListReplaced(const QDBusMessage& message);
    void onTrackMetadataChanged(const QDBusMessage& message);

private:
    QProcess process_;
    QDBusConnection bus_;
};

// A temporary home for a test's files and the program's XDG folders.
class MusicTest {
public:
    MusicTest();
    QString file(const QString& name) const { return dir_.filePath(name); }
    QString home() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

} // namespace kelo::test
