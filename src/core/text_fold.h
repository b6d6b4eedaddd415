#pragma once

#include <string>
#include <string_view>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

// Case and diacritic folding under a locale. Thread-safe.
namespace kelo::TextFold {

// `text` (UTF-8) with upper- and lower-case forms made one and accents removed, under `locale`
// (so a Turkish 'I' folds to dotless 'ı' and 'İ' to 'i'). The result is NFC.
std::string fold(std::string_view text, const icu::Locale& locale);

} // namespace kelo::TextFold
