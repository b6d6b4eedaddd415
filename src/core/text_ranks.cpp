#include "core/text_ranks.h"

#include "core/collation.h"
#include "core/sort_key.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace kelo {

void TextRanks::add(std::string_view text) {
    if (ranks_.emplace(text, 0).second) texts_.push_back(text);
}

void TextRanks::build() {
    const Collation& collation = Collation::current();
    std::vector<std::string> keys;
    keys.reserve(texts_.size());
    for (std::string_view text : texts_)
        keys.push_back(collation.key(SortKey::make(text)));

    std::vector<std::uint32_t> order(texts_.size());
    std::iota(order.begin(), order.end(), 0U);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[order[i]] != keys[order[i - 1]]) ++rank;
        ranks_[texts_[order[i]]] = rank;
    }
}

} // namespace kelo
