#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// TextFold's folding without its final composition, one code point at a time from a table of
// the Basic Multilingual Plane filled on first use. Case folding and decomposition work code
// point by code point, so the table gives the same text whenever no combining mark survives
// the stripping; texts where one would, or with other planes or bad UTF-8, are refused and
// take the whole-text path. Not thread-safe: each thread's Collation owns one.
class FoldTable {
public:
    explicit FoldTable(bool turkic);

    // Appends the folded, decomposed form of `text` (UTF-8) to `out`; false when refused.
    bool fold(std::string_view text, std::u16string& out);

private:
    struct Entry {
        std::uint8_t state = 0; // 0 not yet made, 1 made, 2 refused
        std::uint8_t length = 0;
        char16_t units[4] = {};
    };
    const Entry& entry(char16_t c);

    bool turkic_;
    std::vector<Entry> entries_; // allocated on first use
};

} // namespace kelo
