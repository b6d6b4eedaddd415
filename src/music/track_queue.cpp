/*
 * Keeps a list of paths and the order in which they play. rebuildOrder() runs whenever the entries
 * or the shuffle flag change, and leaves order_ (rank to entry) and orderAt_ (entry to rank)
 * inverse to each other. after() and before() rely on that pair: they look up an entry's rank,
 * move it by one and translate back.
 */
#include "music/track_queue.h"

#include <algorithm>
#include <numeric>

namespace kelo {

TrackQueue::TrackQueue() : random_(std::random_device{}()) {}

void TrackQueue::replace(std::vector<QString> paths, std::optional<std::size_t> start) {
    // A new vector, so that a long list's storage goes with the old one.
    std::vector<QueueEntry> entries;
    entries.reserve(paths.size());
    // nextId_ runs on across replacements, so an id from an earlier list finds nothing in this
    // one.
    for (QString& path : paths)
        entries.push_back({nextId_++, std::move(path)});
    entries_ = std::move(entries);
    current_ = start && *start < entries_.size() ? start : std::nullopt;
    rebuildOrder();
}

std::optional<std::size_t> TrackQueue::find(quint64 id) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id](const QueueEntry& e) { return e.id == id; });
    if (it == entries_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - entries_.begin());
}

void TrackQueue::setShuffle(bool on) {
    if (on == shuffle_) return;
    shuffle_ = on;
    rebuildOrder();
}

void TrackQueue::rebuildOrder() {
    order_.resize(entries_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    if (shuffle_ && !order_.empty()) {
        auto rest = order_.begin();
        if (current_) {
            // order_ still counts up from 0 here, so the current entry sits at its own index. With
            // four entries and current 2 the swap gives 2 1 0 3, and only the last three are
            // shuffled.
            std::swap(order_[0], order_[*current_]);
            ++rest;
        }
        std::shuffle(rest, order_.end(), random_);
    }
    orderAt_.resize(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        orderAt_[order_[i]] = i;
}

std::optional<std::size_t> TrackQueue::after(std::size_t entry, bool wrap) const {
    if (entry >= entries_.size()) return std::nullopt;
    std::size_t at = orderAt_[entry] + 1;
    if (at == order_.size()) {
        if (!wrap) return std::nullopt;
        at = 0;
    }
    return order_[at];
}

std::optional<std::size_t> TrackQueue::before(std::size_t entry, bool wrap) const {
    if (entry >= entries_.size()) return std::nullopt;
    std::size_t at = orderAt_[entry];
    if (at == 0) {
        if (!wrap) return std::nullopt;
        at = order_.size();
    }
    // After a wrap `at` is the size, so this reads the last entry; a single entry wraps to itself.
    return order_[at - 1];
}

std::optional<std::size_t> TrackQueue::first() const {
    if (order_.empty()) return std::nullopt;
    return order_.front();
}

} // namespace kelo
