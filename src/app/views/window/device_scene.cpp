/*
 * Sets up a QML engine and a Device, then builds views by name from the bundled QML. Fonts and the
 * raster fill setting are put in place in the constructor, before a view exists. Views get a plain
 * pointer to the scene's Device, so the scene has to outlive them.
 */
#include "app/views/window/device_scene.h"

#include "app/views/device/device_model.h"
#include "app/views/painting/device_fonts.h"
#include "app/views/painting/raster_fill_threads.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace kelo {

DeviceScene::DeviceScene(KeloController& controller, bool interactive)
    : engine_(std::make_unique<QQmlEngine>()),
      device_(std::make_unique<Device>(controller, interactive)) {
    DeviceFonts::load();
    keepRasterFillsOnOneThread();
    engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

DeviceScene::~DeviceScene() = default;

QQuickItem* DeviceScene::create(const QString& view, QQuickItem* parent) {
    QQmlComponent component(engine_.get(),
                            QUrl(QStringLiteral("qrc:/qt/qml/Kelo/%1.qml").arg(view)));
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("device"), QVariant::fromValue(device_.get())}});
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        errors_ = component.errorString();
        delete made;
        return nullptr;
    }
    item->setParentItem(parent);
    // setParentItem() places the view on screen; setParent() makes the parent own and delete it.
    item->setParent(parent);
    return item;
}

} // namespace kelo
