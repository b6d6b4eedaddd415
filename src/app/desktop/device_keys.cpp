#include "app/desktop/device_keys.h"

#include "app/desktop/device_menu.h"

#include <QAction>
#include <QKeyEvent>
#include <QWindow>

namespace kelo {

DeviceKeys::DeviceKeys(QWindow& window, const DeviceMenu& menu, QObject* parent)
    : QObject(parent), window_(window), menu_(menu) {
    window_.installEventFilter(this);
}

bool DeviceKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The arrows come with the keypad modifier on some keyboards; it names no other key.
    const QKeyCombination combination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
    QAction* action = menu_.actionForKey(combination);
    if (!action) return false;
    action->trigger();
    return true;
}

} // namespace kelo
