/*
 * Keeps the window's size, place, scene and desktop shape in step with one scale. applyScale
 * settles composited_ and margins_ together, then fixes the size and calls layOut, which passes
 * both on to the root item. The shape follows in updateSurface, on showing and on each expose, as
 * it needs a platform window. showCentred places the window by the scale and margins already set,
 * so applyScale comes first.
 */
#include "app/views/window/kelo_window.h"

#include "app/views/rules/device_geometry.h"
#include "app/views/window/window_surface.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QRegion>
#include <QScreen>

namespace kelo {

KeloWindow::KeloWindow(KeloController& controller) : scene_(controller, true) {
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    setColor(Qt::transparent);
    setTitle(QStringLiteral("Kelo HD"));
    root_ = scene_.create(QStringLiteral("ScaledKelo"), contentItem());
    if (root_) root_->setSize(size());
}

KeloWindow::~KeloWindow() {
    // Runs while scene_, a member, still exists; root_ is null where the views failed to load.
    delete root_;
}

QSize KeloWindow::bodySize() const {
    return DeviceGeometry::windowContentSize(scale_);
}

QRect KeloWindow::bodyGeometry() const {
    return QRect(position() + QPoint(margins_.left(), margins_.top()), bodySize());
}

void KeloWindow::applyScale(double scale) {
    // Read before scale_ and margins_ change. A window at (100, 100) with margins of 20 has its
    // body at (120, 120); with new margins of 30 it moves to (90, 90) and the body stays.
    const QPoint bodyAt = bodyGeometry().topLeft();
    scale_ = scale;
    composited_ = WindowSurface::composited(*this);
    margins_ = composited_ ? DeviceGeometry::shadowMargins(scale_) : QMargins();
    const QSize full = bodySize().grownBy(margins_);
    setMinimumSize(full);
    setMaximumSize(full);
    resize(full);
    if (isVisible()) {
        const QPoint placed = screen() ? DeviceGeometry::placedInside(bodyAt, bodySize(),
                                                                      screen()->availableGeometry())
                                       : bodyAt;
        setPosition(placed - QPoint(margins_.left(), margins_.top()));
    }
    // A resize to the same size sends no resize event, yet the margins or the shadow may have
    // changed.
    layOut();
}

void KeloWindow::showCentred() {
    if (QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        const QSize body = bodySize();
        const QPoint centred = DeviceGeometry::placedInside(
            area.center() - QPoint(body.width() / 2, body.height() / 2), body, area);
        setPosition(centred - QPoint(margins_.left(), margins_.top()));
    }
    show();
    raise();
    requestActivate();
    updateSurface();
}

void KeloWindow::resizeEvent(QResizeEvent* event) {
    ScaledWindow::resizeEvent(event);
    layOut();
}

void KeloWindow::exposeEvent(QExposeEvent* event) {
    ScaledWindow::exposeEvent(event);
    // A window manager hears of an input region only from the change's notice, and only once it
    // manages the window: one set as the window was shown may come before that, and leave the
    // manager's frame taking the clicks on the shadow. The window is exposed once it is managed.
    if (isExposed() && !exposed_) declaredInput_ = QRegion();
    // Set after the test, so the declaration is forgotten once per change from hidden to exposed,
    // not on each expose.
    exposed_ = isExposed();
    updateSurface();
}

void KeloWindow::layOut() {
    if (root_) {
        root_->setSize(size());
        root_->setProperty("body", QRectF(QPointF(margins_.left(), margins_.top()), bodySize()));
        root_->setProperty("shadow", composited_);
    }
    setDeviceScale(DeviceGeometry::fittingScale(bodySize()));
}

void KeloWindow::updateSurface() {
    if (!handle()) return;
    // A compositor that starts or ends while the window is open changes what it can show.
    if (WindowSurface::composited(*this) != composited_) applyScale(scale_);
    // Taken after applyScale, which may have changed the margins.
    const QPoint offset(margins_.left(), margins_.top());
    if (bodyShapeFor_ != QRect(offset, bodySize())) {
        bodyShapeFor_ = QRect(offset, bodySize());
        bodyShape_ = WindowSurface::bodyRegion(bodySize(), offset);
    }
    const QRegion& body = bodyShape_;
    // A mask left from before would cut the shadow off. On Wayland it stays, since there the mask
    // is the input region.
    if (composited_) {
        if (!mask().isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb"))
            setMask(QRegion());
        if (body != declaredInput_) {
            WindowSurface::declareFrame(*this, margins_);
            WindowSurface::setInputRegion(*this, body);
            declaredInput_ = body;
        }
        return;
    }
    // Takes back what the composited window declared, before the mask alone shapes it.
    if (!declaredInput_.isEmpty()) {
        WindowSurface::declareFrame(*this, QMargins());
        WindowSurface::setInputRegion(*this, QRegion());
        declaredInput_ = QRegion();
    }
    if (mask() != body) setMask(body);
}

} // namespace kelo
