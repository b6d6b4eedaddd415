/*
 * Runs RowChanges::between() over pairs of short strings, each letter standing for a row. It
 * receives only the two lengths and a predicate that compares an old index with a new one.
 */
#include "app/views/models/row_changes.h"

#include <gtest/gtest.h>
#include <string>

namespace kelo {
namespace {

TEST(RowChanges, OnlyTheRowsThatDifferChange) {
    struct Case {
        const char* name;
        std::string before, after;
        RowChanges changes;
    };
    // The numbers are the rows kept at the start, then those changed in place, removed and
    // inserted. From "abc" to "aXYZc", a and c stay, so one old row faces three new ones: one
    // changed, two inserted, giving {1, 1, 0, 2}.
    const Case cases[] = {
        {"identical", "abcd", "abcd", {4, 0, 0, 0}},
        {"both empty", "", "", {0, 0, 0, 0}},
        {"appended", "abc", "abcde", {3, 0, 0, 2}},
        {"prepended", "abc", "xabc", {0, 0, 0, 1}},
        {"removed inside", "abcde", "abe", {2, 0, 2, 0}},
        {"one changed", "abcde", "abXde", {2, 1, 0, 0}},
        {"changed and grown", "abcde", "aXYZe", {1, 3, 0, 0}},
        {"replaced and grown", "abc", "aXYZc", {1, 1, 0, 2}},
        {"emptied", "abc", "", {0, 0, 3, 0}},
        {"filled", "", "abc", {0, 0, 0, 3}},
        {"repeated letters", "aaa", "aaaa", {3, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const RowChanges changes = RowChanges::between(
            static_cast<qsizetype>(c.before.size()), static_cast<qsizetype>(c.after.size()),
            [&](qsizetype i, qsizetype j) {
                return c.before[static_cast<std::size_t>(i)] == c.after[static_cast<std::size_t>(j)];
            });
        EXPECT_EQ(changes, c.changes) << c.name;
    }
}

} // namespace
} // namespace kelo
