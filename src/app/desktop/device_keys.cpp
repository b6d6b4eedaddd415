#include "app/desktop/device_keys.h"

#include "app/desktop/device_menu.h"

#include <QAction>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace kelo {
namespace {

// Whether the key goes to the control that has the keyboard focus rather than to the menus: as on
// the desktop, Space, Return and Enter (here already Return) press the focused button, while its
// focus ring shows (the keyboard brought the focus there).
bool forFocusedControl(const QWindow& window, QKeyCombination key) {
    if (key.keyboardModifiers() != Qt::NoModifier) return false;
    if (key.key() != Qt::Key_Space && key.key() != Qt::Key_Return) return false;
    const auto* quick = qobject_cast<const QQuickWindow*>(&window);
    const QQuickItem* focused = quick ? quick->activeFocusItem() : nullptr;
    return focused && focused->property("visualFocus").toBool();
}

} // namespace

DeviceKeys::DeviceKeys(QWindow& window, const DeviceMenu& menu, QObject* parent)
    : QObject(parent), window_(window), menu_(menu) {
    window_.installEventFilter(this);
}

bool DeviceKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The arrows come with the keypad modifier on some keyboards; it names no other key. The
    // keypad's Enter is the menus' Return.
    const Qt::Key pressed = key->key() == Qt::Key_Enter ? Qt::Key_Return : Qt::Key(key->key());
    const QKeyCombination combination(key->modifiers() & ~Qt::KeypadModifier, pressed);
    if (forFocusedControl(window_, combination)) return false;
    QAction* action = menu_.actionForKey(combination);
    if (!action) return false;
    action->trigger();
    return true;
}

} // namespace kelo
