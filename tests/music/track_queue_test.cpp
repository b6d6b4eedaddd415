/*
 * Checks which entry a queue names as next or previous, in list order and shuffled. Positions are
 * indexes into the list, and std::nullopt stands for no entry; the flag passed to after and before
 * decides whether they wrap at the ends. The shuffle tests follow the chain of after calls through
 * a helper, so they hold for any random order.
 */
#include "music/track_queue.h"

#include <gtest/gtest.h>
#include <set>

namespace kelo {
namespace {

std::vector<QString> paths(int n) {
    std::vector<QString> list;
    for (int i = 0; i < n; ++i)
        list.push_back(QStringLiteral("/music/%1.flac").arg(i));
    return list;
}

// Walks the play order from `from` to its end.
std::vector<std::size_t> walk(const TrackQueue& queue, std::size_t from) {
    std::vector<std::size_t> seen{from};
    // Wrapping stays off, or the walk would go round without end.
    for (auto next = queue.after(from, false); next; next = queue.after(*next, false))
        seen.push_back(*next);
    return seen;
}

TEST(TrackQueue, NaturalOrderStopsOrWrapsAtTheEnds) {
    TrackQueue queue;
    queue.replace(paths(3), 0);
    EXPECT_EQ(queue.after(0, false), 1u);
    EXPECT_EQ(queue.after(2, false), std::nullopt);
    EXPECT_EQ(queue.after(2, true), 0u);
    EXPECT_EQ(queue.before(0, false), std::nullopt);
    EXPECT_EQ(queue.before(0, true), 2u);
    EXPECT_EQ(queue.before(2, false), 1u);
    EXPECT_EQ(queue.first(), 0u);
    // Index 7 lies outside the three entries, and wrapping does not bring it back into range.
    EXPECT_EQ(queue.after(7, true), std::nullopt);
}

TEST(TrackQueue, IdsAreUniqueAcrossReplacements) {
    TrackQueue queue;
    queue.replace(paths(3), 0);
    std::set<quint64> ids;
    for (const QueueEntry& e : queue.entries())
        ids.insert(e.id);
    queue.replace(paths(3), std::nullopt);
    for (const QueueEntry& e : queue.entries())
        ids.insert(e.id);
    // Three ids from each list make six only if none is reused.
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_FALSE(ids.count(0));
    EXPECT_EQ(queue.current(), std::nullopt);
    EXPECT_EQ(queue.find(queue.entries()[1].id), 1u);
    EXPECT_EQ(queue.find(*ids.begin()), std::nullopt); // an id of the replaced list
}

TEST(TrackQueue, ShuffleKeepsTheCurrentEntryFirstAndVisitsEveryOtherOnce) {
    TrackQueue queue;
    queue.replace(paths(20), 0);
    queue.setCurrent(7);
    queue.setShuffle(true);
    EXPECT_EQ(queue.current(), 7u);
    const auto order = walk(queue, 7);
    ASSERT_EQ(order.size(), 20u);
    // Twenty steps could still repeat an entry; a set of the same size proves them distinct.
    EXPECT_EQ(std::set<std::size_t>(order.begin(), order.end()).size(), 20u);
    EXPECT_EQ(queue.first(), 7u);

    queue.setShuffle(false);
    EXPECT_EQ(queue.current(), 7u);
    EXPECT_EQ(queue.after(7, false), 8u);
}

TEST(TrackQueue, ReplacingWhileShuffledStartsAtTheChosenEntry) {
    TrackQueue queue;
    queue.setShuffle(true);
    queue.replace(paths(10), 4);
    EXPECT_EQ(queue.order().front(), 4u);
    EXPECT_EQ(walk(queue, 4).size(), 10u);
    // Index 0 does not exist in an empty list, so no entry becomes current.
    queue.replace({}, 0);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.first(), std::nullopt);
    EXPECT_EQ(queue.current(), std::nullopt);
}

} // namespace
} // namespace kelo
