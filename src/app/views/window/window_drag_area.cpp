#include "app/views/window/window_drag_area.h"

#include "app/views/rules/device_geometry.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QStyleHints>

namespace kelo {

WindowDragArea::WindowDragArea(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
}

bool WindowDragArea::contains(const QPointF& point) const {
    return DeviceGeometry::continuousRoundedRect(QRectF(0, 0, width(), height()), 38)
        .contains(point);
}

void WindowDragArea::mousePressEvent(QMouseEvent* event) {
    QWindow* shown = window();
    if (!shown) return event->ignore();
    state_ = State::pressed;
    pressedAt_ = event->globalPosition().toPoint();
    grabOffset_ = pressedAt_ - shown->position();
    event->accept();
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event) {
    QWindow* shown = window();
    event->accept();
    if (!shown) return;
    const QPoint at = event->globalPosition().toPoint();
    if (state_ == State::pressed) {
        // A plain click must not start a move: some window managers keep moving after a release
        // they did not see, until the next click.
        if ((at - pressedAt_).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return;
        // On X11 the window follows the pointer by hand: a window manager's move starts where
        // the pointer is when it takes over (Qt reports no earlier point), so the device would
        // slip by the drag distance. Elsewhere (Wayland) the compositor moves it.
        const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
        state_ = !x11 && shown->startSystemMove() ? State::movedBySystem : State::movingByHand;
    }
    if (state_ == State::movingByHand) shown->setPosition(at - grabOffset_);
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event) {
    state_ = State::idle;
    event->accept();
}

} // namespace kelo
