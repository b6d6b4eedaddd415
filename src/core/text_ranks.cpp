#include "core/text_ranks.h"

#include "core/collation.h"
#include "core/sort_key.h"

#include <algorithm>
#include <functional>
#include <string>

namespace kelo {

void TextRanks::reserve(std::size_t count) {
    texts_.reserve(count);
    hashes_.reserve(count);
    std::size_t capacity = 16;
    while (capacity < count * 2)
        capacity *= 2;
    if (capacity > slots_.size()) {
        slots_.assign(capacity, 0);
        for (std::uint32_t id = 0; id < texts_.size(); ++id) {
            std::size_t at = hashes_[id] & (slots_.size() - 1);
            while (slots_[at] != 0)
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = id + 1;
        }
    }
}

void TextRanks::grow() {
    reserve(std::max<std::size_t>(16, texts_.size() * 2));
}

std::uint32_t TextRanks::add(std::string_view text) {
    if ((texts_.size() + 1) * 2 > slots_.size()) grow();
    const std::size_t hash = std::hash<std::string_view>{}(text);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = slots_[at];
        if (slot == 0) {
            const auto id = static_cast<std::uint32_t>(texts_.size());
            slots_[at] = id + 1;
            texts_.push_back(text);
            hashes_.push_back(hash);
            return id;
        }
        if (hashes_[slot - 1] == hash && texts_[slot - 1] == text) return slot - 1;
    }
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
    // Radix sort on the prefixes, then comparison sorts of the runs that share one.
    std::vector<Key> scratch(keys.size());
    for (int shift = 0; shift < 64; shift += 8) {
        std::size_t starts[257] = {};
        for (const Key& key : keys)
            ++starts[((key.prefix >> shift) & 0xFF) + 1];
        if (std::find(std::begin(starts), std::end(starts), keys.size()) != std::end(starts)) {
            continue; // every key has the same byte here
        }
        for (std::size_t b = 1; b < 257; ++b)
            starts[b] += starts[b - 1];
        for (const Key& key : keys)
            scratch[starts[(key.prefix >> shift) & 0xFF]++] = key;
        keys.swap(scratch);
    }
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i + 1;
        while (j < keys.size() && keys[j].prefix == keys[i].prefix)
            ++j;
        if (j - i > 1) {
            std::sort(keys.begin() + static_cast<std::ptrdiff_t>(i),
                      keys.begin() + static_cast<std::ptrdiff_t>(j),
                      [](const Key& a, const Key& b) { return a.bytes < b.bytes; });
        }
        i = j;
    }
    ranks_.assign(texts_.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && keys[i].bytes != keys[i - 1].bytes) ++rank;
        ranks_[keys[i].id] = rank;
    }
}

} // namespace kelo
