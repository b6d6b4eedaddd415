/*
 * Draws the device view, not interactive, in a temporary window and returns the picture at twice
 * the design size, or a null image on failure.
 */
#include "app/views/device_snapshot.h"

#include "app/views/device_geometry.h"
#include "app/views/device_scene.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

namespace kelo {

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
    QImage image = window.grabWindow();
    // Deleted while the scene that created it and the window holding it still exist.
    delete view;
    const QSize expected(static_cast<int>(2 * DeviceGeometry::designWidth),
                         static_cast<int>(2 * DeviceGeometry::designHeight));
    // The grab's size follows the screen's pixel ratio, so a ratio of 1 gives half the expected
    // width and is refused.
    if (image.size() != expected) return {};
    return image;
}

} // namespace kelo
