/*
 * Finds out which way a wheel event's deltas run, which SwipeMonitor needs for the sign of its
 * sum. The event's own flag is asked first, then the platform, and last the X server, for the
 * libinput property of the sending device. That last step waits for server replies, so it suits
 * one call a gesture better than one an event.
 */
#include "app/desktop/natural_scrolling.h"

#include <QGuiApplication>
#include <QPointingDevice>
#include <QWheelEvent>
#include <cstdlib>
#include <limits>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace kelo {
namespace {

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb allocates replies with malloc and leaves freeing them to the caller; a null reply is not
// freed.
template <typename Reply> ReplyPointer<Reply> owned(Reply* reply) {
    return ReplyPointer<Reply>(reply, &std::free);
}

} // namespace

bool x11DeviceScrollsNaturally(int device) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The identifier is cast to 16 bits below: without the upper bound, 65536 would become 0 and
    // name something else.
    if (!x11 || !x11->connection() || device < 0 ||
        device > std::numeric_limits<xcb_input_device_id_t>::max())
        return false;
    xcb_connection_t* connection = x11->connection();
    static constexpr char name[] = "libinput Natural Scrolling Enabled";
    const auto atom = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr));
    // Without the atom no device has the setting.
    if (!atom || atom->atom == XCB_NONE) return false;
    const auto property = owned(xcb_input_xi_get_property_reply(
        connection,
        xcb_input_xi_get_property(connection, static_cast<xcb_input_device_id_t>(device), 0,
                                  atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
        nullptr));
    // A device without the property answers with no items. The value is read as a single byte,
    // hence the format of 8.
    if (!property || property->num_items < 1 || property->format != 8) return false;
    const auto* value =
        static_cast<const uint8_t*>(xcb_input_xi_get_property_items(property.get()));
    return value && *value != 0;
}

bool scrollsNaturally(const QWheelEvent& event) {
    if (event.inverted()) return true;
    // Qt 6.4's Wayland plugin is not told the setting (Debian 12's compositors send no axis
    // direction); natural scrolling is the touchpads' default there, as on GNOME.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return true;
    const QPointingDevice* device = event.pointingDevice();
    return device && x11DeviceScrollsNaturally(static_cast<int>(device->systemId()));
}

} // namespace kelo
