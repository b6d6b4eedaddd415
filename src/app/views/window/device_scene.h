#pragma once

#include <QString>
#include <memory>

class QQmlEngine;
class QQuickItem;

namespace kelo {

class Device;
class KeloController;

// The device's views on one QML engine: made for the window (interactive, with the drag
// surface) or for an image. UI thread only.
class DeviceScene {
public:
    DeviceScene(KeloController& controller, bool interactive);
    ~DeviceScene();

    // Makes the view named `view` ("ScaledKelo", "DeviceView") inside `parent`; null, with
    // errors(), when it cannot.
    QQuickItem* create(const QString& view, QQuickItem* parent);
    const QString& errors() const { return errors_; }
    Device& device() const { return *device_; }

private:
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<Device> device_;
    QString errors_;
};

} // namespace kelo
