/*
 * Moves a page object's signal connections from one Device to the next.
 */
#include "app/views/models/device_follower.h"

#include "app/views/device/device_model.h"

#include <QObject>

namespace kelo {

void DeviceFollower::setDevice(Device* device) {
    if (device == device_) return;
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
    // Set before deviceSwitched(), because the list models' reload reads the device there.
    device_ = device;
    connections_ = device_ ? follow(device_->controller()) : Connections();
    deviceSwitched();
}

} // namespace kelo
