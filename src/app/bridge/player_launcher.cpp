#include "app/bridge/player_launcher.h"

#include "platform/music_app/music_application.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kelo {

namespace {

constexpr int nameOwnerTimeoutMs = 1000;

bool isExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

MprisPlayerLauncher::MprisPlayerLauncher(QString player) : player_(std::move(player)) {}

bool MprisPlayerLauncher::isRunning() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    call << music_app::MusicApplication::serviceName(player_);
    const QDBusMessage reply = bus.call(call, QDBus::Block, nameOwnerTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().toBool();
}

std::optional<MusicError> MprisPlayerLauncher::launch() {
    if (player_ != QLatin1String(defaultPlayer))
        return MusicError{-600, QStringLiteral("The player \"%1\" isn't running").arg(player_)};
    const QString program = findMusicProgram();
    if (program.isEmpty()) return MusicError{-1, QStringLiteral("Couldn't find kelo-music")};
    if (!QProcess::startDetached(program, {}))
        return MusicError{-1, QStringLiteral("Couldn't launch %1").arg(program)};
    return std::nullopt;
}

QString MprisPlayerLauncher::findMusicProgram() {
    const QString fromEnvironment = qEnvironmentVariable("KELO_MUSIC_BIN");
    if (!fromEnvironment.isEmpty() && isExecutableFile(fromEnvironment)) return fromEnvironment;
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kelo-music"));
        if (isExecutableFile(beside)) return beside;
    }
    return QStandardPaths::findExecutable(QStringLiteral("kelo-music"));
}

} // namespace kelo
