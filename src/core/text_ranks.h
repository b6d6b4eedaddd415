#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelo {

// The SortKey order of a fixed set of texts, computed once: each distinct text gets a rank, and
// rank(a) < rank(b) exactly when SortKey::less(a, b). Texts whose keys collate equal share a
// rank. The viewed texts must outlive the table. Build on one thread; then thread-safe to read.
class TextRanks {
public:
    // Remembers `text`; call before build().
    void add(std::string_view text);
    // Makes one sort key and one collation key per distinct text, under the current locale.
    void build();
    // The rank of a text given to add().
    std::uint32_t rank(std::string_view text) const { return ranks_.at(text); }

private:
    std::unordered_map<std::string_view, std::uint32_t> ranks_;
    std::vector<std::string_view> texts_;
};

} // namespace kelo
