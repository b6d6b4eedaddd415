/*
 * Renders the device's view in a window of its own and returns the grabbed picture with
 * see-through corners. The steps depend on their order: the view is made and shown, pending events
 * run, pictures still loading get a limited wait, and then the window is grabbed and its size
 * checked. A null image comes back when the view cannot be made or the grab has the wrong size.
 */
#include "app/views/window/device_snapshot.h"

#include "app/views/painting/art_square.h"
#include "app/views/rules/device_geometry.h"
#include "app/views/window/device_scene.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace kelo {
namespace {

constexpr auto pictureWait = std::chrono::seconds(2);

// The offscreen window's grab has no alpha channel: the corners around the body, see-through in
// the window, are cut out again by the body's outline (anti-aliased).
QImage outsideTheBodyClear(const QImage& grabbed) {
    QImage image = grabbed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter body(&mask);
    body.setRenderHint(QPainter::Antialiasing);
    // Lets the outline be given in design points: a 600-pixel-wide image of a 300-point design is
    // drawn at a scale of 2.
    body.scale(image.width() / DeviceGeometry::designWidth,
               image.height() / DeviceGeometry::designHeight);
    body.fillPath(DeviceGeometry::continuousRoundedRect(
                      QRectF(0, 0, DeviceGeometry::designWidth, DeviceGeometry::designHeight), 38),
                  Qt::white);
    body.end();
    QPainter cut(&image);
    // DestinationIn multiplies the picture by the mask's alpha: the inside stays, the outside
    // clears, and an edge pixel half covered keeps half.
    cut.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    cut.drawImage(0, 0, mask);
    return image;
}

// Walks the item tree depth first and stops at the first picture still loading.
bool awaitsPicture(const QQuickItem& item) {
    if (const auto* art = qobject_cast<const ArtSquare*>(&item); art && art->loading()) return true;
    const QList<QQuickItem*> children = item.childItems();
    return std::any_of(children.begin(), children.end(),
                       [](const QQuickItem* child) { return awaitsPicture(*child); });
}

// The pictures the page asks for (covers, thumbnails) are drawn when they come within
// `pictureWait`; after it, the placeholders stay.
void waitForPictures(const QQuickItem& view) {
    if (!awaitsPicture(view)) return;
    const QDeadlineTimer deadline(pictureWait);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        // Checked every 20 ms, so the wait ends soon after the last picture arrives or the two
        // seconds run out.
        if (!awaitsPicture(view) || deadline.hasExpired()) loop.quit();
    });
    check.start(std::chrono::milliseconds(20));
    loop.exec();
    QCoreApplication::processEvents();
}

} // namespace

QImage renderDeviceSnapshot(KeloController& controller) {
    DeviceScene scene(controller, false);
    QQuickWindow window;
    window.setColor(Qt::transparent);
    window.resize(static_cast<int>(DeviceGeometry::designWidth),
                  static_cast<int>(DeviceGeometry::designHeight));
    QQuickItem* view = scene.create(QStringLiteral("DeviceView"), window.contentItem());
    if (!view) {
        std::fprintf(stderr, "kelo: %s\n", qPrintable(scene.errors()));
        return {};
    }
    window.show();
    QCoreApplication::processEvents();
    waitForPictures(*view);
    QImage image = window.grabWindow();
    delete view;
    const QSize expected(static_cast<int>(2 * DeviceGeometry::designWidth),
                         static_cast<int>(2 * DeviceGeometry::designHeight));
    // At a scale factor of 1 the grab would be 300 × 590 instead of 600 × 1180, and a null image
    // is returned.
    if (image.size() != expected) return {};
    return outsideTheBodyClear(image);
}

} // namespace kelo
