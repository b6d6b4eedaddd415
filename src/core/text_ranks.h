#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelo {

// The SortKey order of a fixed set of texts, computed once. Each distinct text gets a small id
// and, after build(), a rank: rank(a) < rank(b) exactly when SortKey::less(a, b); texts whose
// keys collate equal share a rank. One sort key and one collation key are made per distinct
// text. The viewed texts must outlive the table. Build on one thread; then thread-safe to read.
class TextRanks {
public:
    // Room for about `count` distinct texts.
    void reserve(std::size_t count);
    // The id of `text`, remembering it when new; call before build().
    std::uint32_t add(std::string_view text);
    // Ranks every text under the current locale.
    void build();

    std::size_t size() const { return texts_.size(); }
    std::string_view text(std::uint32_t id) const { return texts_[id]; }
    std::uint32_t rank(std::uint32_t id) const { return ranks_[id]; }
    // The text's place in the order of (rank, bytes): distinct texts, distinct places.
    std::uint32_t order(std::uint32_t id) const { return orders_[id]; }

private:
    void grow();

    // Open addressing with linear probing: one allocation for all texts, where a node-based
    // map would make one per text. Each slot holds a text id + 1, or 0 when empty.
    std::vector<std::uint32_t> slots_;
    std::vector<std::size_t> hashes_;
    std::vector<std::string_view> texts_;
    std::vector<std::uint32_t> ranks_;
    std::vector<std::uint32_t> orders_;
};

} // namespace kelo
