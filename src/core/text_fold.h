#pragma once

#include <string>
#include <string_view>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Locale;
class UnicodeString;
U_NAMESPACE_END

// Case and diacritic folding under a locale. Thread-safe.
namespace kelo::TextFold {

// Whether folding removes the combining mark `c`: accents (the combining diacritical marks and
// their supplements, the marks for symbols, half marks) and the Japanese voiced sound marks.
// Vowel signs, viramas and vowel points of other scripts are letters' parts and stay.
bool isFoldedMark(int c);

// `text` (UTF-8) with upper- and lower-case forms made one and accents removed, under `locale`
// (so a Turkish 'I' folds to dotless 'ı' and 'İ' to 'i'). The result is NFC.
std::string fold(std::string_view text, const icu::Locale& locale);
// The same folding of a UTF-16 text, in place.
void fold(icu::UnicodeString& text, const icu::Locale& locale);
// fold() without its final composition: a canonically equivalent text in decomposed form,
// which collates exactly as the composed one.
void foldDecomposed(icu::UnicodeString& text, const icu::Locale& locale);
// The ASCII-only fast form: false, leaving `out` unspecified, when it does not apply.
bool foldAscii(std::string_view text, const icu::Locale& locale, std::string& out);

} // namespace kelo::TextFold
