/*
 * Presents an array of pointers to records as a sequence of the records themselves. The list holds
 * a span of pointers, and its iterator steps along those pointers and dereferences twice, so
 * callers see const Track& throughout. Neither type owns anything: the pointer array and the
 * records must both outlive the lists and iterators made from them, and copying a list copies no
 * song. toVector() walks the same iterators to make real copies.
 */
#pragma once

#include "core/track.h"

#include <compare>
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

namespace kelo {

// A read-only list of songs held by a catalog, without copies: it views the catalog's own
// records and stays valid for as long as the catalog lives. Thread-safe to read.
class TrackList {
public:
    // Arithmetic and comparison act on the place in the pointer array, not on the records. Two
    // entries that point at the same song therefore still have unequal iterators.
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = Track;
        using difference_type = std::ptrdiff_t;
        using pointer = const Track*;
        using reference = const Track&;

        iterator() = default;
        explicit iterator(const Track* const* at) : at_(at) {}

        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        // The subscript binds before the star, so this is the record behind the pointer n places
        // on; n may be negative.
        reference operator[](difference_type n) const { return *at_[n]; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            auto old = *this;
            ++at_;
            return old;
        }
        iterator& operator--() {
            --at_;
            return *this;
        }
        iterator operator--(int) {
            auto old = *this;
            --at_;
            return old;
        }
        iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend iterator operator+(iterator it, difference_type n) { return it += n; }
        friend iterator operator+(difference_type n, iterator it) { return it += n; }
        friend iterator operator-(iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(iterator a, iterator b) { return a.at_ - b.at_; }
        friend bool operator==(iterator, iterator) = default;
        friend auto operator<=>(iterator, iterator) = default;

    private:
        // Points at an element of the pointer array, not at a record. Null in a
        // default-constructed iterator, which must not be dereferenced.
        const Track* const* at_ = nullptr;
    };
    using const_iterator = iterator;
    using value_type = Track;
    using size_type = std::size_t;

    TrackList() = default;
    explicit TrackList(std::span<const Track* const> items) : items_(items) {}

    // A default-constructed list has a null data() and size zero, so begin() equals end() and a
    // loop over it does nothing.
    iterator begin() const { return iterator(items_.data()); }
    iterator end() const { return iterator(items_.data() + items_.size()); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Not range-checked: i must be below size(), and front() and back() need a list that is not
    // empty.
    const Track& operator[](std::size_t i) const { return *items_[i]; }
    const Track& front() const { return *items_.front(); }
    const Track& back() const { return *items_.back(); }

    // A copy of the songs, for callers that keep them beyond the catalog.
    std::vector<Track> toVector() const { return {begin(), end()}; }

private:
    std::span<const Track* const> items_;
};

} // namespace kelo
