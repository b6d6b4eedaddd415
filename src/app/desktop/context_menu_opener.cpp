#include "app/desktop/context_menu_opener.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWindow>

namespace kelo {

ContextMenuOpener::ContextMenuOpener(QWindow& window, QMenu& menu, QObject* parent)
    : QObject(parent), window_(window), menu_(menu) {
    window_.installEventFilter(this);
}

bool ContextMenuOpener::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
        type == QEvent::ShortcutOverride) {
        // Where the compositor leaves the keyboard with the device window while the menu is open
        // (Wayland), its keys still belong to the menu, as they do when the menu has the focus.
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) return false;
        QCoreApplication::sendEvent(popup, event);
        return true;
    }
    if (type != QEvent::ContextMenu) return false;
    const auto* request = static_cast<QContextMenuEvent*>(event);
    const QPoint at = request->reason() == QContextMenuEvent::Mouse
                          ? request->globalPos()
                          : window_.mapToGlobal(QPoint(window_.width() / 2, window_.height() / 2));
    // Wayland places a popup relative to its parent window, which a widget-less menu must be told.
    menu_.winId();
    if (QWindow* handle = menu_.windowHandle()) handle->setTransientParent(&window_);
    menu_.popup(at);
    return true;
}

} // namespace kelo
