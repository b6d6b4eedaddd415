#include "core/sort_key.h"

#include "core/collation.h"
#include "core/text_fold.h"

#include <unicode/locid.h>

namespace kelo::SortKey {

std::string make(std::string_view text) {
    std::string key = TextFold::fold(text, icu::Locale::getDefault());
    if (key.starts_with("the ")) key.erase(0, 4);
    return key;
}

bool less(std::string_view a, std::string_view b) {
    // ICU's sort keys rather than its compare(), which disagrees with them on a few mixed-script
    // digit runs under script reordering; the catalog's cached keys agree with these.
    const Collation& collation = Collation::current();
    return collation.key(make(a)) < collation.key(make(b));
}

} // namespace kelo::SortKey
