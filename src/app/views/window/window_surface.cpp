/*
 * Reaches the desktop by two paths: Qt's own Wayland support, or raw xcb requests on the
 * application's X11 connection. Where neither is there, composited answers false and the
 * declarations do nothing. Nothing is remembered here: the caller keeps what it last declared and
 * repeats it when needed. bodyRegion is plain painting in window coordinates, and its result
 * serves both as the input region and as the mask; the X11 requests scale such coordinates to
 * server pixels by the device pixel ratio.
 */
#include "app/views/window/window_surface.h"

#include "app/views/rules/device_geometry.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTransform>
#include <QWindow>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <qpa/qplatformnativeinterface.h>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace kelo::WindowSurface {
namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Waits for the server's answer. The 0 asks it to create a name it does not know yet, so XCB_NONE
// means that the request failed. The reply is malloc'd by xcb, hence std::free.
xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
            nullptr),
        &std::free);
    return reply ? reply->atom : XCB_NONE;
}

// The window's region in the X server's pixels.
std::vector<xcb_rectangle_t> nativeRectangles(const QWindow& window, const QRegion& region) {
    const double ratio = window.devicePixelRatio();
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& r : region) {
        // Rounds outwards, so a fractional ratio loses no part of the region: at 1.5, x 1 and
        // width 1 span 1.5 to 3 and become x 1 and width 2.
        const QRect native =
            QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio)
                .toAlignedRect();
        rectangles.push_back({static_cast<int16_t>(native.x()), static_cast<int16_t>(native.y()),
                              static_cast<uint16_t>(native.width()),
                              static_cast<uint16_t>(native.height())});
    }
    return rectangles;
}

} // namespace

bool composited(const QWindow& window) {
    if (onWayland()) return true;
    xcb_connection_t* connection = x11Connection();
    if (!connection) return false;
    const qsizetype screen =
        window.screen() ? QGuiApplication::screens().indexOf(window.screen()) : 0;
    const xcb_atom_t selection =
        atom(connection, "_NET_WM_CM_S" + QByteArray::number(std::max<qsizetype>(screen, 0)));
    if (selection == XCB_NONE) return false;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr),
        &std::free);
    // A selection nobody owns is answered with XCB_NONE, so a reply alone does not mean that a
    // manager runs.
    return owner && owner->owner != XCB_NONE;
}

void declareFrame(QWindow& window, const QMargins& margins) {
    if (onWayland()) {
        // Qt's Wayland plugin takes margins that are part of the surface but not of the window's
        // geometry through this native function; the window keeps its size (it is fixed).
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        if (!native || !window.handle()) return;
        using SetMargins = void (*)(QWindow*, const QMargins&);
        // The plugin hands the function out under the generic type and casts it back itself.
        if (const auto function =
                native->nativeResourceFunctionForWindow(QByteArrayLiteral("setmargins")))
            std::bit_cast<SetMargins>(function)(&window, margins);
        return;
    }
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    // winId() creates the platform window if there is none yet.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = atom(connection, "_GTK_FRAME_EXTENTS");
    if (extents == XCB_NONE) return;
    if (margins.isNull()) {
        xcb_delete_property(connection, id, extents);
    } else {
        const double ratio = window.devicePixelRatio();
        const auto native = [ratio](int side) {
            return static_cast<uint32_t>(std::lround(side * ratio));
        };
        // The property's order is left, right, top, bottom, unlike QMargins' left, top, right,
        // bottom. The values are server pixels: a side of 21 at a ratio of 1.5 is 31.5 and goes
        // out as 32.
        const uint32_t sides[4] = {native(margins.left()), native(margins.right()),
                                   native(margins.top()), native(margins.bottom())};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, extents, XCB_ATOM_CARDINAL, 32,
                            4, sides);
    }
    // No reply is awaited, so without the flush the request could sit in the connection's buffer.
    xcb_flush(connection);
}

void setInputRegion(QWindow& window, const QRegion& region) {
    if (onWayland()) {
        // On Wayland a window's mask is its input region.
        window.setMask(region);
        return;
    }
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // No mask puts the input shape back to the window's default; an empty list of rectangles would
    // instead leave it without any input.
    if (region.isEmpty()) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
    } else {
        const std::vector<xcb_rectangle_t> rectangles = nativeRectangles(window, region);
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                             XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                             static_cast<uint32_t>(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
}

QRegion bodyRegion(QSize body, QPoint offset) {
    if (body.isEmpty()) return {};
    QImage coverage(body, QImage::Format_Alpha8);
    coverage.fill(0);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    // Derived from the whole-pixel size, as KeloWindow::layOut does for the drawing, so that the
    // region and the painted body agree.
    const double scale = DeviceGeometry::fittingScale(body);
    painter.scale(scale, scale);
    painter.fillPath(
        DeviceGeometry::continuousRoundedRect(
            QRectF(0, 0, DeviceGeometry::designWidth, DeviceGeometry::designHeight), 38),
        Qt::black);
    // The painter has to let go of the image before its pixels are read.
    painter.end();
    // A mask bitmap of the whole pixels: one bits for the shape.
    QImage whole(body, QImage::Format_MonoLSB);
    // QBitmap::fromImage goes by the colour table: white for 0 and black for 1 keep the ones as
    // the set bits, which QRegion takes as inside.
    whole.setColorCount(2);
    whole.setColor(0, qRgb(255, 255, 255));
    whole.setColor(1, qRgb(0, 0, 0));
    // Only full coverage counts: an edge pixel at 128 of 255 stays out. Each pixel is written, so
    // the bitmap needs no clearing first.
    for (int y = 0; y < body.height(); ++y) {
        const uchar* row = coverage.constScanLine(y);
        for (int x = 0; x < body.width(); ++x)
            whole.setPixel(x, y, row[x] == 255 ? 1 : 0);
    }
    return QRegion(QBitmap::fromImage(whole)).translated(offset);
}

} // namespace kelo::WindowSurface
