#include "core/text_ranks.h"

#include "core/collation.h"
#include "core/sort_key.h"

#include <algorithm>
#include <string>

namespace kelo {

void TextRanks::reserve(std::size_t count) {
    ids_.reserve(count);
    texts_.reserve(count);
}

std::uint32_t TextRanks::add(std::string_view text) {
    const auto [it, added] = ids_.try_emplace(text, static_cast<std::uint32_t>(texts_.size()));
    if (added) texts_.push_back(text);
    return it->second;
}

void TextRanks::build() {
    const Collation& collation = Collation::current();
    // All keys in one buffer, so that making and sorting them allocates little.
    std::string buffer;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    spans.reserve(texts_.size());
    for (std::string_view text : texts_) {
        const std::size_t start = buffer.size();
        collation.appendSortKeyOf(text, buffer);
        spans.emplace_back(start, buffer.size() - start);
    }
    // The first eight bytes, big-endian, decide most comparisons without touching the buffer.
    struct Key {
        std::uint64_t prefix;
        std::string_view bytes;
        std::uint32_t id;
    };
    std::vector<Key> keys;
    keys.reserve(texts_.size());
    for (std::uint32_t id = 0; id < spans.size(); ++id) {
        const std::string_view bytes =
            std::string_view(buffer).substr(spans[id].first, spans[id].second);
        std::uint64_t prefix = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            prefix = prefix << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0U);
        }
        keys.push_back({prefix, bytes, id});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return a.bytes < b.bytes;
    });
    ranks_.assign(texts_.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && keys[i].bytes != keys[i - 1].bytes) ++rank;
        ranks_[keys[i].id] = rank;
    }
}

} // namespace kelo
