#include "app/desktop/swipe_monitor.h"

#include "app/controller/kelo_controller.h"
#include "app/desktop/natural_scrolling.h"

#include <QWheelEvent>
#include <QWindow>
#include <chrono>
#include <cmath>

namespace kelo {
namespace {

constexpr double firingDistance = 50;
constexpr auto gesturePause = std::chrono::milliseconds(150);

// The event's movement in points: the pixel delta where the system gives one, else the wheel's
// angle in degrees (a notch of 15 degrees counts as 15 points).
QPointF scrollDelta(const QWheelEvent& event) {
    if (!event.pixelDelta().isNull()) return event.pixelDelta();
    // Qt gives angles in eighths of a degree: a notch of 120 becomes 15, so the fourth notch
    // reaches 60 and fires.
    return QPointF(event.angleDelta()) / 8;
}

} // namespace

void handleSwipe(KeloController& controller, bool right) {
    if (controller.top().kind() == Screen::Kind::music) {
        if (right && controller.musicTab() == allMusicTabs().first())
            controller.back();
        else
            controller.movePivot(right ? -1 : 1);
        return;
    }
    if (right) controller.back();
}

SwipeMonitor::SwipeMonitor(QWindow& window, KeloController& controller, Clock& clock,
                           QObject* parent)
    : QObject(parent), window_(window), controller_(controller), clock_(clock) {
    window_.installEventFilter(this);
}

bool SwipeMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::Wheel) return false;
    const auto& wheel = *static_cast<QWheelEvent*>(event);
    const Clock::TimePoint now = clock_.now();
    const bool paused = !lastEvent_ || now - *lastEvent_ > gesturePause;
    lastEvent_ = now;
    if (controller_.locked()) return false;

    const Qt::ScrollPhase phase = wheel.phase();
    if (phase == Qt::ScrollBegin || (phase == Qt::NoScrollPhase && paused)) {
        sum_ = 0;
        fired_ = false;
        natural_ = scrollsNaturally(wheel);
    }
    // The device's setting is read once a gesture.
    if (!natural_) natural_ = scrollsNaturally(wheel);
    const QPointF delta = scrollDelta(wheel);
    if (std::abs(delta.y()) >= std::abs(delta.x())) return false;

    // The sum follows the fingers: natural scrolling reports their movement, the other setting
    // the content's, which runs the other way.
    if (phase != Qt::ScrollMomentum) sum_ += *natural_ ? delta.x() : -delta.x();
    if (!fired_ && std::abs(sum_) > firingDistance) {
        fired_ = true;
        handleSwipe(controller_, sum_ > 0);
    }
    return true;
}

} // namespace kelo
