#pragma once

#include <QPoint>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// Moves the window when pressed and dragged past the drag distance, from that first motion on,
// with the device staying under the pointer: by hand on X11 and where the desktop offers no
// move, the compositor's move elsewhere. UI thread only.
class WindowDragArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit WindowDragArea(QQuickItem* parent = nullptr);
    // Only the device's body, not the see-through corners around it.
    bool contains(const QPointF& point) const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class State { idle, pressed, movedBySystem, movingByHand };
    State state_ = State::idle;
    QPoint pressedAt_;
    QPoint grabOffset_;
};

} // namespace kelo
