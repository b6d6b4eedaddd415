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

namespace {

// A text's collation key with its first eight bytes from some depth on, big-endian, which decide
// most comparisons without touching the key buffer.
struct Key {
    std::uint64_t prefix;
    std::string_view bytes;
    std::uint32_t id;
};

std::uint64_t prefixAt(std::string_view bytes, std::size_t depth) {
    std::uint64_t prefix = 0;
    for (std::size_t i = depth; i < depth + 8; ++i)
        prefix = prefix << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0U);
    return prefix;
}

// Orders keys[begin, end), all equal in their first `depth` bytes and sorted by the prefix of
// the eight bytes from there: each run of one prefix is sorted by the next eight bytes, and so
// on, so that long shared beginnings ("Album 1", "Album 2" …) are compared eight bytes at a time.
void sortRuns(std::vector<Key>& keys, std::size_t begin, std::size_t end, std::size_t depth) {
    for (std::size_t i = begin; i < end;) {
        std::size_t j = i + 1;
        bool longer = keys[i].bytes.size() > depth + 8;
        while (j < end && keys[j].prefix == keys[i].prefix) {
            longer = longer || keys[j].bytes.size() > depth + 8;
            ++j;
        }
        const auto first = keys.begin() + static_cast<std::ptrdiff_t>(i);
        const auto last = keys.begin() + static_cast<std::ptrdiff_t>(j);
        if (j - i > 1 && longer) {
            for (auto at = first; at != last; ++at)
                at->prefix = prefixAt(at->bytes, depth + 8);
            std::sort(first, last, [](const Key& a, const Key& b) { return a.prefix < b.prefix; });
            sortRuns(keys, i, j, depth + 8);
        } else if (j - i > 1) {
            // Equal but for trailing zero bytes: the shorter key is a beginning of the longer.
            std::sort(first, last,
                      [](const Key& a, const Key& b) { return a.bytes.size() < b.bytes.size(); });
        }
        i = j;
    }
}

} // namespace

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
    std::vector<Key> keys;
    keys.reserve(texts_.size());
    for (std::uint32_t id = 0; id < spans.size(); ++id) {
        const std::string_view bytes =
            std::string_view(buffer).substr(spans[id].first, spans[id].second);
        keys.push_back({prefixAt(bytes, 0), bytes, id});
    }
    // Radix sort on the first prefixes, then the runs that share one.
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
    sortRuns(keys, 0, keys.size(), 0);
    ranks_.assign(texts_.size(), 0);
    orders_.assign(texts_.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i + 1;
        while (j < keys.size() && keys[j].bytes == keys[i].bytes)
            ++j;
        // Texts of one key (case or width variants) in byte order.
        if (j - i > 1) {
            std::sort(keys.begin() + static_cast<std::ptrdiff_t>(i),
                      keys.begin() + static_cast<std::ptrdiff_t>(j),
                      [&](const Key& a, const Key& b) { return texts_[a.id] < texts_[b.id]; });
        }
        for (std::size_t k = i; k < j; ++k) {
            ranks_[keys[k].id] = rank;
            orders_[keys[k].id] = static_cast<std::uint32_t>(k);
        }
        ++rank;
        i = j;
    }
}

} // namespace kelo
