#pragma once

namespace kelo {

// The device's answer to navigation: a click for a screen pushed or popped or the device
// unlocked, a tick for a pivot move. Feedback is the product's; tests count calls. UI thread only.
class NavigationFeedback {
public:
    virtual ~NavigationFeedback() = default;
    virtual void click() = 0;
    virtual void tick() = 0;
};

} // namespace kelo
