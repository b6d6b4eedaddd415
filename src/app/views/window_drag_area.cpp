/*
 * Offers a left press to the window system's own move and, where that is declined, sets the
 * window's position on each motion until the release.
 */
#include "app/views/window_drag_area.h"

#include <QMouseEvent>
#include <QQuickWindow>

namespace kelo {

WindowDragArea::WindowDragArea(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
}

void WindowDragArea::mousePressEvent(QMouseEvent* event) {
    QWindow* shown = window();
    if (!shown) return event->ignore();
    movingByHand_ = !shown->startSystemMove();
    // Kept through the drag: pressed at (510, 320) on a window at (500, 300), it is (10, 20).
    grabOffset_ = event->globalPosition().toPoint() - shown->position();
    event->accept();
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event) {
    if (movingByHand_ && window()) window()->setPosition(event->globalPosition().toPoint() - grabOffset_);
    event->accept();
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event) {
    movingByHand_ = false;
    event->accept();
}

} // namespace kelo
