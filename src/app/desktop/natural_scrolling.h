#pragma once

class QPointingDevice;
class QWheelEvent;

namespace kelo {

// Whether the wheel deltas of `event` follow the fingers (natural scrolling) rather than the
// content's movement: as the event says, or, on X11, as the libinput driver of the device that
// sent it is set (Qt 6.4 reads no such setting there); on Wayland, where Qt 6.4 learns nothing of
// it, natural scrolling is taken. UI thread only.
bool scrollsNaturally(const QWheelEvent& event);

// The X11 side alone: whether the input device with XInput identifier `device` has libinput's
// natural scrolling turned on; false without an X11 connection or such a device.
bool x11DeviceScrollsNaturally(int device);

} // namespace kelo
