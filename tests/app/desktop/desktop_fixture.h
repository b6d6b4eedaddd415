#pragma once

#include "app/controller/controller_fixture.h"
#include "app/desktop/desktop_shell.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QWindow>

namespace kelo::testing {

// A window that counts what reaches it past the event filters.
class CountingWindow : public QWindow {
public:
    int wheels = 0;
    int keys = 0;

protected:
    void wheelEvent(QWheelEvent* event) override {
        ++wheels;
        event->accept();
    }
    // Counts the presses of keys other than the modifiers.
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt &&
            key != Qt::Key_Meta)
            ++keys;
        event->accept();
    }
};

// The desktop shell on a plain window, over the controller fixture's neighbours.
class DesktopFixture : public ControllerFixture {
protected:
    DesktopFixture() {
        window.setGeometry(100, 120, 300, 590);
        // Unlocked, as most cases want; the lock cases lock again.
        controller.setLocked(false);
    }

    void setStack(const QList<Screen>& screens) {
        controller.home();
        for (const Screen& screen : screens.mid(1))
            controller.push(screen);
    }

    CountingWindow window;
    DesktopShell shell{window, controller, feedback, clock};
};

} // namespace kelo::testing
