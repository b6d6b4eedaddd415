/*
 * Puts a filter in front of Qt's current message handler: warnings about the runtime folder are
 * dropped, and the rest go on to the saved handler.
 */
#include "app/shell/quiet_messages.h"

#include <QString>
#include <QtGlobal>

namespace kelo {
namespace {

QtMessageHandler previous = nullptr;

bool aboutRuntimeFolder(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")) &&
           (message.contains(QLatin1String("XDG_RUNTIME_DIR")) ||
            message.contains(QLatin1String("runtime directory")));
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (aboutRuntimeFolder(type, message)) return;
    previous(type, context, message);
}

} // namespace

void quietRuntimeFolderComplaints() {
    // A second installation would save the filter as its own predecessor, and the next message
    // passed on would recurse without end.
    if (previous) return;
    previous = qInstallMessageHandler(handle);
}

} // namespace kelo
