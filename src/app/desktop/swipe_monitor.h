#pragma once

#include "app/common/clock.h"

#include <QObject>
#include <optional>

class QWindow;

namespace kelo {

class KeloController;

// What a recognised horizontal swipe does: on the music hub it moves the pivot, leaving the hub
// on a right swipe from the first pivot; elsewhere a right swipe goes back and a left one does
// nothing.
void handleSwipe(KeloController& controller, bool right);

// Turns horizontal two-finger scrolling over the device window into swipes. Each gesture adds up
// the fingers' horizontal movement, whatever the natural-scrolling setting, and fires once, as
// soon as the sum passes 50 points: to the right when the fingers moved right.
// Horizontal events are swallowed, momentum included; vertical ones pass on to the pages; while
// the device is locked, and for other windows, everything passes untouched. A gesture starts at
// the began phase, or, where the system sends no phases, after a pause of more than 150 ms.
// `window` and `controller` must outlive this object. UI thread only.
class SwipeMonitor : public QObject {
    Q_OBJECT

public:
    SwipeMonitor(QWindow& window, KeloController& controller, Clock& clock = Clock::system(),
                 QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWindow& window_;
    KeloController& controller_;
    Clock& clock_;
    double sum_ = 0;
    bool fired_ = false;
    // Whether this gesture's deltas follow the fingers.
    std::optional<bool> natural_;
    std::optional<Clock::TimePoint> lastEvent_;
};

} // namespace kelo
