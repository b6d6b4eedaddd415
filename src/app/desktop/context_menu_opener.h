#pragma once

#include <QObject>

class QMenu;
class QWindow;

namespace kelo {

// Opens `menu` from the device window's context-menu requests: at the pointer for a right click,
// in the middle of the window for the menu key. While a menu is open, the keys that reach the
// device window go to it. `window` and `menu` must outlive this object. UI thread only.
class ContextMenuOpener : public QObject {
    Q_OBJECT

public:
    ContextMenuOpener(QWindow& window, QMenu& menu, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWindow& window_;
    QMenu& menu_;
};

} // namespace kelo
