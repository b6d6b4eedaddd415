#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// The slider's geometry and touch rule for the views. Thread-safe.
class SliderRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static double knobOffset(double fraction, double width);
    Q_INVOKABLE static double fillWidth(double fraction, double width);
    // The fraction a touch at `x` reports: x / width clamped to 0...1, 0 for no width.
    Q_INVOKABLE static double touchFraction(double x, double width);
};

} // namespace kelo
