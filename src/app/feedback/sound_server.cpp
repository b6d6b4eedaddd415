/*
 * Judges without connecting whether a sound server is there, from the environment's server name,
 * then the per-user socket, then the system-wide one.
 */
#include "app/feedback/sound_server.h"

#include <QFileInfo>
#include <QtGlobal>

namespace kelo {
namespace {

bool isSocket(const QString& path) {
    // QFileInfo calls a socket neither a file nor a folder.
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

} // namespace

bool soundServerReachable() {
    return soundServerReachable(qEnvironmentVariable("PULSE_SERVER"),
                                qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                QStringLiteral("/run/pulse/native"));
}

bool soundServerReachable(const QString& pulseServer, const QString& runtimeDirectory,
                          const QString& systemSocket) {
    // A named server is taken at its word; a blank value counts as unset.
    if (!pulseServer.trimmed().isEmpty()) return true;
    // An empty directory would make this the absolute path /pulse/native.
    if (!runtimeDirectory.isEmpty() && isSocket(runtimeDirectory + QStringLiteral("/pulse/native")))
        return true;
    return isSocket(systemSocket);
}

} // namespace kelo
