#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kelo {

class Device;

// The about page's lines: what the device is, naming the player it drives, and the statistics,
// following every library reading and every change of player. UI thread only.
class LibraryFacts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kelo::Device* device READ device WRITE setDevice NOTIFY changed)
    Q_PROPERTY(QString statistics READ statistics NOTIFY changed)
    Q_PROPERTY(QString tribute READ tribute NOTIFY changed)

public:
    explicit LibraryFacts(QObject* parent = nullptr);
    Device* device() const { return device_; }
    void setDevice(Device* device);
    // "N songs · N artists · N albums": the catalog's songs and artists, the controller's tiles.
    QString statistics() const;
    // SystemPages::aboutLine() of the player in use.
    QString tribute() const;

signals:
    void changed();

private:
    Device* device_ = nullptr;
};

} // namespace kelo
