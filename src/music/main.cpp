// kelo-music: a headless MPRIS2 player on the session bus, playing local files with GStreamer.
#include "music/media_decode_check.h"
#include "music/mpris_object.h"
#include "music/music_command_line.h"
#include "music/playback_engine.h"
#include "music/player_service.h"
#include "platform/process/signal_relay.h"
#include "music/track_facts_reader.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <cstdio>
#include <gst/gst.h>

namespace {

const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.kelo");

int fail(const QString& message) {
    std::fprintf(stderr, "kelo-music: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    // Decoded from argv because QCoreApplication, which could supply them, is not built until the
    // command line has been dealt with.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Help, version and usage errors need no bus and start nothing.
    if (const auto status = kelo::cli::report(kelo::parseMusicCommandLine(arguments)))
        return *status;

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelo-music"));

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return fail(QStringLiteral("cannot connect to the D-Bus session bus: %1")
                        .arg(bus.lastError().message()));
    QDBusConnectionInterface* busInterface = bus.interface();
    // This early look only saves starting GStreamer for nothing; another instance can still take
    // the name before registerService() below, whose answer decides.
    if (busInterface->isServiceRegistered(kServiceName).value())
        return 0; // another instance plays already

    gst_init(nullptr, nullptr);
    kelo::PlaybackEngine engine(qEnvironmentVariable("KELO_MUSIC_SINK"));
    if (!engine.error().isEmpty()) return fail(engine.error());
    kelo::PlayerService service(engine, kelo::readTrackFacts, kelo::readPlaylistEntries,
                                kelo::checkDecodable);

    // A quit asked over D-Bus and a termination signal can both arrive; the first one shuts the
    // service down and later ones do nothing.
    bool quitting = false;
    auto quit = [&] {
        if (std::exchange(quitting, true)) return;
        service.shutDown();
        QCoreApplication::quit();
    };
    // Declared after the engine and the service, so it is destroyed before both. The object is
    // published before the name is owned, so that a client that sees the name appear finds the
    // player already there.
    kelo::MprisObject mpris(bus, service, quit);
    QString error;
    if (!mpris.publish(&error))
        return fail(QStringLiteral("cannot export the player object: %1").arg(error));
    // DontQueueService makes a taken name fail at once instead of waiting for its owner to leave.
    const auto registered =
        busInterface->registerService(kServiceName, QDBusConnectionInterface::DontQueueService,
                                      QDBusConnectionInterface::DontAllowReplacement);
    if (!registered.isValid())
        return fail(
            QStringLiteral("cannot own %1: %2").arg(kServiceName, registered.error().message()));
    if (registered.value() != QDBusConnectionInterface::ServiceRegistered)
        return 0; // lost the race to another instance

    kelo::SignalRelay signals_;
    QObject::connect(&signals_, &kelo::SignalRelay::terminationRequested, &app, quit);
    // This calls the application's quit() slot, not the lambda above, so this way out skips the
    // lambda's shutDown().
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), &app,
                SLOT(quit()));

    const int status = QCoreApplication::exec();
    // Needed when the lost bus connection ended the loop; after the lambda it is a second call. It
    // precedes flush() so that changes it may cause are sent while the name is still owned.
    service.shutDown();
    mpris.flush();
    busInterface->unregisterService(kServiceName);
    bus.unregisterObject(QString::fromLatin1(kelo::MprisObject::kPath));
    return status;
}
