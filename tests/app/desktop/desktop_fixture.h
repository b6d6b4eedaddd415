#pragma once

#include "app/controller/controller_fixture.h"
#include "app/desktop/desktop_shell.h"
#include "app/views/window/kelo_window.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QWindow>

namespace kelo::testing {

// Counts the wheel events and the presses of keys other than modifiers that reach `window`
// past the filters installed after this one.
class EventCounter : public QObject {
public:
    explicit EventCounter(QWindow& window) : window_(window) { window.installEventFilter(this); }

    int wheels = 0;
    int keys = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Wheel) ++wheels;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt &&
                key != Qt::Key_Meta)
                ++keys;
        }
        return false;
    }

private:
    QWindow& window_;
};

// The desktop shell on the device window, over the controller fixture's neighbours.
class DesktopFixture : public ControllerFixture {
protected:
    DesktopFixture() {
        window.setPosition(100, 120);
        window.applyScale(1.0);
        // Unlocked, as most cases want; the lock cases lock again.
        controller.setLocked(false);
    }

    void setStack(const QList<Screen>& screens) {
        controller.home();
        for (const Screen& screen : screens.mid(1))
            controller.push(screen);
    }

    KeloWindow window{controller};
    // Filters run newest first, so the counter sees only what the shell lets through.
    EventCounter reaching{window};
    DesktopShell shell{window, controller, feedback, clock};
};

} // namespace kelo::testing
