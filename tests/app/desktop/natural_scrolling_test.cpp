/*
 * Checks, against a real X server, how the scrolling direction of a wheel event is decided from
 * the device's libinput property and the event's own inverted flag. main starts the server and
 * points Qt at it; the helpers then find the XTEST pointer and set the property over Qt's own
 * connection, and the test reads the answer back through the functions it checks. The property
 * stays on the server between steps, so the steps depend on their order.
 */
#include "app/desktop/natural_scrolling.h"
#include "app/views/window/x11_session.h"

#include <QGuiApplication>
#include <QPointingDevice>
#include <QWheelEvent>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

// The natural-scrolling setting read from a real X server (Xvfb), where the test gives the XTEST
// pointer the libinput driver's property.
namespace kelo::testing {
namespace {

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The XInput identifier of the server's XTEST pointer; -1 when there is none.
int xtestPointer() {
    xcb_input_xi_query_device_reply_t* reply = xcb_input_xi_query_device_reply(
        connection(), xcb_input_xi_query_device(connection(), XCB_INPUT_DEVICE_ALL), nullptr);
    if (!reply) return -1;
    int found = -1;
    for (auto it = xcb_input_xi_query_device_infos_iterator(reply); it.rem;
         xcb_input_xi_device_info_next(&it)) {
        // The name in the reply is not null-terminated, so its length has to be passed.
        const QByteArray name(xcb_input_xi_device_info_name(it.data),
                              xcb_input_xi_device_info_name_length(it.data));
        if (name == "Virtual core XTEST pointer") found = it.data->deviceid;
    }
    std::free(reply);
    return found;
}

xcb_atom_t atom(const char* name, bool onlyIfExists = false) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection(),
        xcb_intern_atom(connection(), onlyIfExists, static_cast<uint16_t>(qstrlen(name)), name),
        nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return found;
}

void setNatural(int device, uint8_t value) {
    // xcb copies the items padded to four bytes, so it reads a whole word from the buffer.
    const std::array<uint8_t, 4> items{value, 0, 0, 0};
    xcb_input_xi_change_property(
        connection(), static_cast<xcb_input_device_id_t>(device), XCB_PROP_MODE_REPLACE, 8,
        atom("libinput Natural Scrolling Enabled"), XCB_ATOM_INTEGER, 1, items.data());
    // Changing the property brings no reply. Waiting for the answer to a later request makes sure
    // the server has handled the change before the test reads it.
    std::free(xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr));
}

QWheelEvent wheelFrom(const QPointingDevice& device, bool inverted) {
    return QWheelEvent(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(-120, 0), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, inverted, Qt::MouseEventNotSynthesized,
                       &device);
}

TEST(NaturalScrolling, FollowsTheLibinputSettingOfTheDeviceThatScrolled) {
    const int pointer = xtestPointer();
    ASSERT_GE(pointer, 0);
    // Carries the XTEST pointer's identifier as its system id, which is how an event from it leads
    // to the property on the server.
    const QPointingDevice touchpad(
        "touchpad", pointer, QInputDevice::DeviceType::TouchPad,
        QPointingDevice::PointerType::Finger,
        QInputDevice::Capability::Position | QInputDevice::Capability::Scroll, 2, 0);
    const QPointingDevice elsewhere("nobody", 250, QInputDevice::DeviceType::TouchPad,
                                    QPointingDevice::PointerType::Finger,
                                    QInputDevice::Capability::Scroll, 2, 0);

    // A device without the driver's property scrolls as its events say.
    EXPECT_FALSE(x11DeviceScrollsNaturally(pointer));
    EXPECT_FALSE(scrollsNaturally(wheelFrom(touchpad, false)));
    EXPECT_TRUE(scrollsNaturally(wheelFrom(touchpad, true)));

    // The event still says not inverted, so a true answer here can only come from the property.
    setNatural(pointer, 1);
    EXPECT_TRUE(x11DeviceScrollsNaturally(pointer));
    EXPECT_TRUE(scrollsNaturally(wheelFrom(touchpad, false)));
    EXPECT_FALSE(scrollsNaturally(wheelFrom(elsewhere, false)));

    setNatural(pointer, 0);
    EXPECT_FALSE(x11DeviceScrollsNaturally(pointer));
    EXPECT_FALSE(scrollsNaturally(wheelFrom(touchpad, false)));

    // XInput identifiers have 16 bits: cut down to that, 70000 would become 4464 and -1 would
    // become 65535, and each would then name a different device.
    for (int device : {-1, 250, 70000})
        EXPECT_FALSE(x11DeviceScrollsNaturally(device)) << device;
}

} // namespace
} // namespace kelo::testing

int main(int argc, char** argv) {
    kelo::testing::X11Session session;
    const QString error = session.start(QSize(640, 480));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Both variables have to be set before the QGuiApplication is built, as it picks its platform
    // and connects to the display there. The session is declared first and so outlives the
    // application's connection.
    qputenv("DISPLAY", session.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
