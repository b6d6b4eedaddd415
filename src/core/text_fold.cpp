/*
 * Folds case and strips accents. ASCII text is lowered byte by byte; other text goes through ICU,
 * where foldDecomposed() folds case, decomposes and drops the marks, and fold() then recomposes.
 * Decomposing must come before stripping, because a composed letter such as é shows no separate
 * mark to remove.
 */
#include "core/text_fold.h"

#include <cstring>
#include <stdexcept>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace kelo::TextFold {

namespace {

// ICU owns these shared instances, so callers must not delete them.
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

} // namespace

bool isFoldedMark(int c) {
    const bool accent = (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
                        (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
                        (c >= 0xFE20 && c <= 0xFE2F) || c == 0x3099 || c == 0x309A;
    // The category test spares other kinds of mark in these blocks, such as the enclosing circle
    // U+20DD.
    return accent && u_charType(c) == U_NON_SPACING_MARK;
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

std::string fold(std::string_view text, const icu::Locale& locale) {
    std::string out;
    if (foldAscii(text, locale, out)) return out;
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    fold(s, locale);
    // toUTF8String() appends; `out` is still empty because foldAscii() refuses before writing.
    s.toUTF8String(out);
    return out;
}

void foldDecomposed(icu::UnicodeString& s, const icu::Locale& locale) {
    // Turkic case folding maps I to dotless ı and İ to i; the other locales' lower-casing
    // differs from full case folding only in letters whose accents go below anyway.
    s.foldCase(hasSpecialI(locale) ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    // A separate buffer, since the normaliser cannot write into its own source; being
    // thread_local, it can be reused by later calls.
    thread_local icu::UnicodeString decomposed;
    normalizer(false).normalize(s, decomposed, status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU NFD normalisation failed");

    const int32_t length = decomposed.length();
    if (length == 0) {
        s.remove();
        return;
    }
    const char16_t* in = decomposed.getBuffer();
    // Dropping marks never lengthens the text, so `length` units are enough. Until releaseBuffer()
    // sets the final length, `s` must not be used otherwise.
    char16_t* out = s.getBuffer(length);
    int32_t kept = 0;
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        // Steps by whole code points, so both halves of a surrogate pair are kept or dropped
        // together.
        U16_NEXT(in, i, length, c);
        if (isFoldedMark(c)) continue;
        for (int32_t j = start; j < i; ++j)
            out[kept++] = in[j];
    }
    s.releaseBuffer(kept);
}

void fold(icu::UnicodeString& s, const icu::Locale& locale) {
    foldDecomposed(s, locale);
    UErrorCode status = U_ZERO_ERROR;
    s = normalizer(true).normalize(s, status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU NFC normalisation failed");
}

} // namespace kelo::TextFold
