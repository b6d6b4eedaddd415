#pragma once

#include "app/common/clock.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace kelo::testing {

// A clock that moves only when told to; advancing it runs the delayed actions that fall due,
// in time order, each seeing now() at its own due time.
class ManualClock final : public Clock {
public:
    TimePoint now() const override { return now_; }

    void after(Duration delay, QObject* context, std::function<void()> action) override {
        pending_.push_back({now_ + delay, seq_++, QPointer<QObject>(context), std::move(action)});
    }

    void advance(Duration by) {
        const TimePoint target = now_ + by;
        for (;;) {
            auto due = std::min_element(pending_.begin(), pending_.end(), [](auto& a, auto& b) {
                return a.when != b.when ? a.when < b.when : a.seq < b.seq;
            });
            if (due == pending_.end() || due->when > target) break;
            Pending item = std::move(*due);
            pending_.erase(due);
            now_ = std::max(now_, item.when);
            if (item.context) item.action();
        }
        now_ = target;
    }

    std::size_t pendingCount() const { return pending_.size(); }

private:
    struct Pending {
        TimePoint when;
        unsigned long long seq;
        QPointer<QObject> context;
        std::function<void()> action;
    };
    TimePoint now_{std::chrono::hours(1000)};
    unsigned long long seq_ = 0;
    std::vector<Pending> pending_;
};

} // namespace kelo::testing
