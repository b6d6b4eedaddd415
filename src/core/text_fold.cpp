#include "core/text_fold.h"

#include <cstring>
#include <stdexcept>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace kelo::TextFold {

namespace {

const icu::Normalizer2& normalizer(bool compose) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = compose ? icu::Normalizer2::getNFCInstance(status)
                                        : icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU normaliser unavailable");
    return *n;
}

// Turkish and Azeri map the dotted and dotless i differently; elsewhere ASCII folds byte-wise.
bool hasSpecialI(const icu::Locale& locale) {
    const char* language = locale.getLanguage();
    return std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0;
}

bool foldAscii(std::string_view text, const icu::Locale& locale, std::string& out) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    if (hasSpecialI(locale) && text.find('I') != std::string_view::npos) return false;
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return true;
}

} // namespace

std::string fold(std::string_view text, const icu::Locale& locale) {
    std::string out;
    if (foldAscii(text, locale, out)) return out;

    icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Lower-case under the locale before decomposing, so that a locale's own letters ('İ' in
    // Turkish) fold as that locale folds them.
    s.toLower(locale);
    // Full case folding catches what lower-casing leaves apart ('ß' and "ss", final sigma).
    // After the locale's lower-casing no capital I is left, so the Turkic option is not needed.
    s.foldCase(U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString decomposed = normalizer(false).normalize(s, status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU NFD normalisation failed");

    icu::UnicodeString stripped;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
        i += U16_LENGTH(c);
    }
    status = U_ZERO_ERROR;
    icu::UnicodeString composed = normalizer(true).normalize(stripped, status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU NFC normalisation failed");
    composed.toUTF8String(out);
    return out;
}

} // namespace kelo::TextFold
