#pragma once

#include "app/views/painting/scaled_painted_item.h"

#include <QtQml/qqmlregistration.h>

namespace kelo {

// The lock screen's ribbon canvas at time `time` (seconds since 2001-01-01 UTC). UI thread only.
class RibbonCanvas : public kelo::ScaledPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)

public:
    explicit RibbonCanvas(QQuickItem* parent = nullptr);
    double time() const { return time_; }
    void setTime(double time) { setLook(time_, time, &RibbonCanvas::timeChanged); }
    void paint(QPainter* painter) override;

    // Now, on the ribbons' time base.
    Q_INVOKABLE static double now();

signals:
    void timeChanged();

private:
    double time_ = 0;
};

} // namespace kelo
