#pragma once

#include <QPoint>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// Moves the window when pressed and dragged past the drag distance: the window manager's move
// where it offers one, else by hand. UI thread only.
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
