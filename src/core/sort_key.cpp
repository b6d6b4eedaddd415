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
    return Collation::current().compare(make(a), make(b)) < 0;
}

} // namespace kelo::SortKey
