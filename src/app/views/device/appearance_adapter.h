#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kelo {

class AppSettings;

// The settings' colours as the views bind to them. UI thread only.
class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the device")
    // The body's gradient, top to bottom.
    Q_PROPERTY(QList<QColor> chinColors READ chinColors NOTIFY changed)
    // The body edge's gradient, top-leading to bottom-trailing.
    Q_PROPERTY(QList<QColor> rimColors READ rimColors NOTIFY changed)
    // The chin buttons' symbols.
    Q_PROPERTY(QColor chinSymbol READ chinSymbol NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor gray READ gray CONSTANT)

public:
    explicit Appearance(AppSettings& settings, QObject* parent = nullptr);

    QList<QColor> chinColors() const;
    QList<QColor> rimColors() const;
    QColor chinSymbol() const;
    QColor accent() const;
    QColor gray() const;

signals:
    void changed();

private:
    AppSettings& settings_;
};

} // namespace kelo
