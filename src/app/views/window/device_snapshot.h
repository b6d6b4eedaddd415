#pragma once

#include <QImage>

namespace kelo {

class KeloController;

// Draws the device, without its drag surface, at two pixels per point: a 600 × 1180 image, or a
// null image when it cannot be drawn at that size. Needs a QGuiApplication whose scale factor
// is 2 (the snapshot run sets it). UI thread only.
QImage renderDeviceSnapshot(KeloController& controller);

} // namespace kelo
