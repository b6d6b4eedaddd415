#pragma once

#include "app/controller/controller_fixture.h"
#include "app/views/window/device_scene.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <memory>

namespace kelo::testing {

// The device's views on a real controller, in an offscreen window of the design size (one
// pixel per point), driven by synthesized mouse events.
class DeviceFixture : public ControllerFixture {
protected:
    explicit DeviceFixture(const QString& view = QStringLiteral("DeviceView"),
                           QSize size = QSize(300, 590)) {
        window.resize(size);
        root = scene.create(view, window.contentItem());
        if (!root) ADD_FAILURE() << scene.errors().toStdString();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) ADD_FAILURE() << "window not exposed";
        settleViews();
    }
    ~DeviceFixture() override {
        delete root;
        root = nullptr;
        QCoreApplication::processEvents();
    }

    // Runs the event loop until the page change (0.22 s) and the press looks (0.12 s) are over.
    void settleViews() {
        spinUntil([this] { return !pagesBusy(); }, std::chrono::seconds(20));
        QTest::qWait(30);
    }

    bool pagesBusy() const {
        QQuickItem* pages = find([](QQuickItem* item) { return isA(item, "QQuickStackView"); });
        return pages && pages->property("busy").toBool();
    }

    // The page the screen host shows.
    QQuickItem* currentPage() const {
        QQuickItem* pages = find([](QQuickItem* item) { return isA(item, "QQuickStackView"); });
        return pages ? pages->property("currentItem").value<QQuickItem*>() : nullptr;
    }

    static bool isA(const QObject* object, const char* className) {
        return object->inherits(className);
    }

    // The first visible item, depth first from `from` (the root by default), that `match`
    // accepts.
    QQuickItem* find(const std::function<bool(QQuickItem*)>& match,
                     QQuickItem* from = nullptr) const {
        if (!from) from = root;
        if (!from || !from->isVisible()) return nullptr;
        if (match(from)) return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(match, child)) return found;
        return nullptr;
    }

    // The visible text item showing exactly `text`.
    QQuickItem* text(const QString& shown) const {
        return find([&](QQuickItem* item) {
            return item->metaObject()->indexOfProperty("text") >= 0 &&
                   item->property("text").toString() == shown;
        });
    }

    // Where an item's centre lies in the window, `dx` points to the right of it.
    static QPoint centreOf(const QQuickItem* item, double dx = 0) {
        return item->mapToScene(QPointF(item->width() / 2 + dx, item->height() / 2)).toPoint();
    }

    void click(QPoint at) {
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
        settleViews();
    }
    // Clicks the text; false when it is not shown.
    bool clickText(const QString& shown, double dx = 0) {
        QQuickItem* item = text(shown);
        if (!item) return false;
        click(centreOf(item, dx));
        return true;
    }

    // A press, moves and a release at points with fractions, delivered as the platform would.
    void pointer(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton, buttons, {});
        event.setTimestamp(++timestamp_);
        QCoreApplication::sendEvent(&window, &event);
        QCoreApplication::processEvents();
    }
    void press(QPointF at) { pointer(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void moveTo(QPointF at) { pointer(QEvent::MouseMove, at, Qt::LeftButton); }
    void release(QPointF at) { pointer(QEvent::MouseButtonRelease, at, Qt::NoButton); }

    // The device's own places, in points.
    static constexpr QPoint chinBack{50, 559};
    static constexpr QPoint chinHome{250, 559};
    static constexpr QPoint backButton{44, 44};

    QQuickWindow window;
    DeviceScene scene{controller, true};
    QQuickItem* root = nullptr;

private:
    ulong timestamp_ = 1000;
};

} // namespace kelo::testing
