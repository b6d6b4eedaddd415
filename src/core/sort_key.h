#pragma once

#include <string>
#include <string_view>

// The one ordering of text in the system, under the process's current ICU default locale
// (from LANG / LC_ALL, or icu::Locale::setDefault). Thread-safe.
namespace kelo::SortKey {

// The folded text: case and diacritics folded under the current locale, then one leading
// "the " removed.
std::string make(std::string_view text);

// True when `a` sorts strictly before `b`: the keys of both, made afresh, compared in the
// current locale's collation with numeric digit runs, ignoring case and width.
bool less(std::string_view a, std::string_view b);

} // namespace kelo::SortKey
