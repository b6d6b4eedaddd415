#pragma once

#include <QPoint>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// Moves the window when pressed and dragged: the window manager's move where it offers one,
// else by hand. UI thread only.
class WindowDragArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit WindowDragArea(QQuickItem* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool movingByHand_ = false;
    QPoint grabOffset_;
};

} // namespace kelo
