#include "app/views/painting/ribbons_item.h"

#include "app/views/painting/scaled_window.h"
#include "app/views/rules/ribbons.h"

#include <QDateTime>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <utility>

namespace kelo {
namespace {

// Pictures painted ahead run here, not on the global pool, where the raster engine's fills would
// wait behind them.
Q_GLOBAL_STATIC(QThreadPool, ribbonPainters)

} // namespace

RibbonCanvas::RibbonCanvas(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &RibbonCanvas::painted);
    ticks_.setInterval(static_cast<int>(frameSeconds * 1000));
    // Ticks on the clock's frame times, not a few milliseconds later at each.
    ticks_.setTimerType(Qt::PreciseTimer);
    connect(&ticks_, &QTimer::timeout, this, &RibbonCanvas::tick);
}

// A picture still painting is let go: its thread finishes it for nobody.
RibbonCanvas::~RibbonCanvas() = default;

void RibbonCanvas::setTime(double time) {
    if (time == time_) return;
    time_ = time;
    emit timeChanged();
    paintNext();
}

RibbonCanvas::Request RibbonCanvas::wanted() const {
    return {size(), time_, ScaledWindow::pixelsPerPoint(window())};
}

void RibbonCanvas::setRunning(bool running) {
    if (running == this->running()) return;
    if (running) {
        ticks_.start();
        setTime(now());
    } else {
        ticks_.stop();
        ahead_.reset();
    }
    emit runningChanged();
}

void RibbonCanvas::tick() {
    const double clock = now(), next = time_ + frameSeconds;
    setTime(std::abs(clock - next) > frameSeconds / 2 ? clock : next);
}

QFuture<RibbonPicture> RibbonCanvas::paintLater(Request request) {
    return QtConcurrent::run(ribbonPainters(), [request] {
        return RibbonPicture::paint(request.size, request.time, request.pixelsPerPoint);
    });
}

void RibbonCanvas::paintNext() {
    if (!window() || size().isEmpty() || watcher_.isRunning()) return;
    const Request next = wanted();
    if (next != pictured_) {
        if (!ahead_ || aheadOf_ != next) {
            // Shown once painted, by painted().
            painting_ = next;
            watcher_.setFuture(paintLater(next));
            return;
        }
        pictured_ = next;
        show(*std::exchange(ahead_, std::nullopt), next.time);
    }
    if (!running()) return;
    Request later = next;
    later.time += frameSeconds;
    if (ahead_ && aheadOf_ == later) return;
    aheadOf_ = later;
    // Painted here, once this frame is asked for: handing a picture of a fraction of a
    // millisecond to another thread and taking it back costs more than painting it.
    ahead_ = RibbonPicture::paint(later.size, later.time, later.pixelsPerPoint);
}

void RibbonCanvas::painted() {
    const Request done = painting_;
    if (watcher_.future().isResultReadyAt(0)) {
        const RibbonPicture picture = watcher_.result();
        // A picture of an old size or scale is of no use; the one for now is painted next.
        if (done.size == size() && done.pixelsPerPoint == ScaledWindow::pixelsPerPoint(window())) {
            pictured_ = done;
            show(picture, done.time);
        }
    }
    paintNext();
}

void RibbonCanvas::show(const RibbonPicture& picture, double time) {
    picture_ = picture;
    newPicture_ = true;
    update();
    if (time != shownTime_) {
        shownTime_ = time;
        emit shownTimeChanged();
    }
}

void RibbonCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

void RibbonCanvas::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange) return;
    disconnect(scaleConnection_);
    if (auto* shown = qobject_cast<ScaledWindow*>(value.window))
        scaleConnection_ =
            connect(shown, &ScaledWindow::deviceScaleChanged, this, [this] { update(); });
}

QSGNode* RibbonCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    const Request now = wanted();
    if (now.size.isEmpty()) {
        delete node;
        return nullptr;
    }
    // The first picture, or the first of a new size or scale: painted now, as the frame waits.
    if (pictured_.size != now.size || pictured_.pixelsPerPoint != now.pixelsPerPoint) {
        pictured_ = now;
        picture_ = RibbonPicture::paint(now.size, now.time, now.pixelsPerPoint);
        newPicture_ = true;
        if (now.time != shownTime_) {
            shownTime_ = now.time;
            QMetaObject::invokeMethod(this, &RibbonCanvas::shownTimeChanged, Qt::QueuedConnection);
        }
    }
    if (picture_.image.isNull()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        newPicture_ = true;
    }
    if (newPicture_) {
        // Opaque: the scene graph draws nothing under it.
        node->setTexture(window()->createTextureFromImage(picture_.image));
        newPicture_ = false;
    }
    node->setRect(picture_.area);
    // Pixel on pixel at a whole number of pixels a point; filtered between.
    node->setFiltering(now.pixelsPerPoint == std::round(now.pixelsPerPoint) ? QSGTexture::Nearest
                                                                            : QSGTexture::Linear);
    return node;
}

double RibbonCanvas::now() {
    return Ribbons::referenceTime(QDateTime::currentDateTimeUtc());
}

} // namespace kelo
