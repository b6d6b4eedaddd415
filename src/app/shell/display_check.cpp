/*
 * Looks for a display server through environment variables, the file system and libxcb; the X
 * probe runs only when the Wayland one, which merely tests that the socket's path exists, has
 * failed.
 */
#include "app/shell/display_check.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>
#include <xcb/xcb.h>

namespace kelo {
namespace {

bool waylandReachable() {
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty()) return false;
    if (QDir::isAbsolutePath(name)) return QFileInfo::exists(name);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + u'/' + name);
}

bool x11Reachable() {
    if (qEnvironmentVariable("DISPLAY").isEmpty()) return false;
    // xcb_connect hands back an object even when it fails, so the error has to be asked for, and a
    // failed connection still needs the disconnect to free it.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = connection && !xcb_connection_has_error(connection);
    if (connection) xcb_disconnect(connection);
    return reachable;
}

} // namespace

bool displayServerReachable() {
    return waylandReachable() || x11Reachable();
}

bool platformNeedsDisplayServer(const QString& chosen) {
    // A list such as "wayland;xcb" is tried in order; "xcb:option" carries plugin options.
    for (const QString& entry : chosen.split(u';', Qt::SkipEmptyParts)) {
        const QString platform = entry.section(u':', 0, 0).trimmed();
        // One entry of another kind settles it: "offscreen;xcb" gives false at once, while an
        // empty choice has no entries and gives true.
        if (platform != u"xcb" && !platform.startsWith(u"wayland")) return false;
    }
    return true;
}

} // namespace kelo
