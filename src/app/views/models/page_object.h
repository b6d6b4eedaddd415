#pragma once

#include "app/views/models/device_follower.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// The base of the page objects that are no lists (the settings rows, the library's facts, now
// playing, the music hub's header and pivot bodies): given the Device by their page, they read
// what they show again whenever it changes. UI thread only.
class PageObject : public QObject, public DeviceFollower {
    Q_OBJECT
    // Known to QML only as the base of the page objects, which name it with its namespace (as
    // ChangingRowsModel).
    QML_ANONYMOUS
    Q_PROPERTY(kelo::Device* device READ device WRITE setDevice NOTIFY deviceChanged)

public:
    using QObject::QObject;

signals:
    void deviceChanged();

private:
    // Reads what the object shows again and announces it.
    virtual void reload() = 0;
    void deviceSwitched() final;
};

} // namespace kelo
