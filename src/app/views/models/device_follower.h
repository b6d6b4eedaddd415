#pragma once

#include <QMetaObject>
#include <vector>

namespace kelo {

class Device;
class KeloController;

// The Device a page object follows: the base, beside its Qt base, of what the pages read. UI
// thread only.
class DeviceFollower {
public:
    Device* device() const { return device_; }
    // Follows `device`, none for null: lets go of every connection made to what the one before
    // holds, makes those follow() makes, and tells deviceSwitched(). Nothing for the device
    // followed already.
    void setDevice(Device* device);

protected:
    using Connections = std::vector<QMetaObject::Connection>;

    ~DeviceFollower() = default;

private:
    // The connections to what `controller` holds that keep the object up to date.
    virtual Connections follow(KeloController& controller) = 0;
    // After each change of device, to none as well: announces it and reads again.
    virtual void deviceSwitched() = 0;

    Device* device_ = nullptr;
    Connections connections_;
};

} // namespace kelo
