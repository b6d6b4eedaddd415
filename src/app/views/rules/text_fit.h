#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// Shrink-to-fit for the device's texts: the largest size, from `size` down to `minimumSize` in
// the half points a text can be drawn at, at which `text` wraps into at most `lines` lines of
// `width` that stand no taller than `height` (points, in the device's font and `weight`); the
// smallest size when none does, where the text is then cut short. Qt's own fitting counts a text
// cut short at its line limit as fitting, so it would cut a title before shrinking it fully.
// UI thread only (it lays the text out with the loaded fonts).
class TextFit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static double size(const QString& text, double size, double minimumSize,
                                   int weight, double width, double height, int lines);
};

} // namespace kelo
