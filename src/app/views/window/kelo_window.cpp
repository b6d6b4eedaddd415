#include "app/views/window/kelo_window.h"

#include "app/views/rules/device_geometry.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QRegion>
#include <QScreen>
#include <QTransform>
#include <xcb/xcb.h>

namespace kelo {
namespace {

// Without a compositing manager an X11 window cannot be translucent: its corners would be black.
bool x11WithoutCompositor(const QWindow& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* connection = x11->connection();
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(window.screen() ? QGuiApplication::screens().indexOf(window.screen()) : 0);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atom) return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool none = !owner || owner->owner == XCB_NONE;
    free(owner);
    free(atom);
    return none;
}

} // namespace

KeloWindow::KeloWindow(KeloController& controller) : scene_(controller, true) {
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    setColor(Qt::transparent);
    setTitle(QStringLiteral("Kelo HD"));
    root_ = scene_.create(QStringLiteral("ScaledKelo"), contentItem());
    if (root_) root_->setSize(size());
}

KeloWindow::~KeloWindow() {
    delete root_;
}

void KeloWindow::applyScale(double scale) {
    const QSize content = DeviceGeometry::windowContentSize(scale);
    const QPoint topLeft = position();
    setMinimumSize(content);
    setMaximumSize(content);
    resize(content);
    if (isVisible()) setPosition(topLeft);
}

void KeloWindow::showCentred() {
    if (QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        setPosition(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    requestActivate();
}

void KeloWindow::resizeEvent(QResizeEvent* event) {
    ScaledWindow::resizeEvent(event);
    if (root_) root_->setSize(size());
    setDeviceScale(DeviceGeometry::fittingScale(size()));
    updateMask();
}

void KeloWindow::exposeEvent(QExposeEvent* event) {
    ScaledWindow::exposeEvent(event);
    updateMask();
}

void KeloWindow::updateMask() {
    if (!x11WithoutCompositor(*this)) {
        if (!mask().isEmpty()) setMask(QRegion());
        return;
    }
    const double scale = DeviceGeometry::fittingScale(size());
    const QPainterPath body = DeviceGeometry::continuousRoundedRect(
        QRectF(0, 0, DeviceGeometry::designWidth, DeviceGeometry::designHeight), 38);
    setMask(QRegion(QTransform::fromScale(scale, scale).map(body).toFillPolygon().toPolygon()));
}

} // namespace kelo
