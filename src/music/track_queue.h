#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace kelo {

// One entry of the track list; `id` is unique among all entries the player ever held.
struct QueueEntry {
    quint64 id = 0;
    QString path;
};

// The track list with its play order (natural or shuffled) and current entry. Positions are
// indexes into entries(). UI thread only.
class TrackQueue {
public:
    TrackQueue();

    // Replaces every entry; the current entry becomes `start` (if given) with new ids.
    void replace(std::vector<QString> paths, std::optional<std::size_t> start);

    const std::vector<QueueEntry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::optional<std::size_t> current() const { return current_; }
    void setCurrent(std::optional<std::size_t> entry) { current_ = entry; }
    std::optional<std::size_t> find(quint64 id) const;

    bool shuffle() const { return shuffle_; }
    // Turning shuffle on puts the current entry first and the others in random order after it;
    // turning it off returns to the list's order. The current entry stays current either way.
    void setShuffle(bool on);

    // The entries after and before `entry` in play order; `wrap` continues past either end.
    std::optional<std::size_t> after(std::size_t entry, bool wrap) const;
    std::optional<std::size_t> before(std::size_t entry, bool wrap) const;
    // Where playback starts when there is no current entry.
    std::optional<std::size_t> first() const;

    // Entries in play order (for tests and diagnostics).
    const std::vector<std::size_t>& order() const { return order_; }

private:
    void rebuildOrder();

    std::vector<QueueEntry> entries_;
    std::vector<std::size_t> order_;   // play order: positions of entries
    std::vector<std::size_t> orderAt_; // inverse of order_
    std::optional<std::size_t> current_;
    bool shuffle_ = false;
    quint64 nextId_ = 1;
    std::mt19937 random_;
};

} // namespace kelo
