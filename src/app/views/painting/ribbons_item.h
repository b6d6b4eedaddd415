#pragma once

#include "app/views/painting/ribbon_picture.h"

#include <QFutureWatcher>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kelo {

// The lock screen's ribbon canvas at time `time` (seconds since 2001-01-01 UTC), over black. Each
// new time's picture is painted on a pool thread while the GUI thread goes on; the canvas shows
// the newest picture painted, and a time set while one is painting is painted next (the times
// between are skipped). Only the first picture, and one for a new size or scale, is painted
// while the GUI thread waits. Running, the canvas moves on its own: its time steps a frame
// (`frameSeconds`) at each tick of a timer of its own, taking the clock's time again when it has
// fallen half a frame behind or ahead, and the next frame's picture is painted as soon as this
// one is shown, between the frames, so that a tick shows a picture already painted and nothing
// but the tick and the frame wakes the GUI thread. UI thread only.
class RibbonCanvas : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    // The time of the picture shown: `time`, once its picture is painted.
    Q_PROPERTY(double shownTime READ shownTime NOTIFY shownTimeChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    explicit RibbonCanvas(QQuickItem* parent = nullptr);
    ~RibbonCanvas() override;
    double time() const { return time_; }
    void setTime(double time);
    double shownTime() const { return shownTime_; }
    bool running() const { return ticks_.isActive(); }
    void setRunning(bool running);

    // A frame's length, 24 frames a second.
    static constexpr double frameSeconds = 0.042;

    // Now, on the ribbons' time base.
    Q_INVOKABLE static double now();

signals:
    void timeChanged();
    void shownTimeChanged();
    void runningChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    struct Request {
        QSizeF size;
        double time = 0;
        double pixelsPerPoint = 0;
        bool operator==(const Request&) const = default;
    };
    Request wanted() const;
    void paintNext();
    void painted();
    void show(const RibbonPicture& picture, double time);
    void tick();
    QFuture<RibbonPicture> paintLater(Request request);

    double time_ = 0;
    double shownTime_ = 0;
    RibbonPicture picture_;
    Request pictured_; // what picture_ shows
    Request painting_; // what the pool thread paints
    bool newPicture_ = false;
    QFutureWatcher<RibbonPicture> watcher_;
    // The next frame's picture while running.
    std::optional<RibbonPicture> ahead_;
    Request aheadOf_;
    QTimer ticks_;
    QMetaObject::Connection scaleConnection_;
};

} // namespace kelo
