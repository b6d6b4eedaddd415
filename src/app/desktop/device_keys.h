#pragma once

#include <QObject>

class QWindow;

namespace kelo {

class DeviceMenu;

// Makes the menu's key equivalents work while the device window has focus, the menu closed, ahead
// of the window's own items; only Space, Return and Enter go to the control whose keyboard focus
// ring shows, which they press. A QShortcut never fires in a QQuickWindow under QApplication, whose
// shortcut matching only knows widget windows; this filter matches the presses itself. `window`
// and `menu` must outlive this object. UI thread only.
class DeviceKeys : public QObject {
    Q_OBJECT

public:
    DeviceKeys(QWindow& window, const DeviceMenu& menu, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWindow& window_;
    const DeviceMenu& menu_;
};

} // namespace kelo
