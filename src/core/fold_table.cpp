/*
 * Folds text character by character through a table filled on first use, whose entries hold the
 * case-folded, decomposed units without the marks TextFold drops. A character the table cannot
 * answer makes fold() give up, and Collation then folds the whole text through ICU.
 */
#include "core/fold_table.h"

#include "core/text_fold.h"

#include <stdexcept>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace kelo {

FoldTable::FoldTable(bool turkic) : turkic_(turkic) {}

const FoldTable::Entry& FoldTable::entry(char16_t c) {
    Entry& e = entries_[c];
    if (e.state != 0) return e;
    // Every early return below leaves this 2, so a character the table cannot answer is worked out
    // only once.
    e.state = 2;
    if (U16_IS_SURROGATE(c)) return e;
    icu::UnicodeString s(static_cast<UChar32>(c));
    s.foldCase(turkic_ ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU NFD normaliser unavailable");
    const icu::UnicodeString decomposed = nfd->normalize(s, status);
    if (U_FAILURE(status)) return e;
    std::uint8_t length = 0;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 d = decomposed.char32At(i);
        i += U16_LENGTH(d);
        if (TextFold::isFoldedMark(d)) continue;
        // A surviving combining mark could need reordering against its neighbours.
        if (u_getCombiningClass(d) != 0 || d > 0xFFFF || length == 4) return e;
        e.units[length++] = static_cast<char16_t>(d);
    }
    // Zero is a valid length: a character made only of dropped marks adds nothing to the output.
    e.length = length;
    e.state = 1;
    return e;
}

// On false, `out` keeps the units appended so far, so the caller must not use it.
bool FoldTable::fold(std::string_view text, std::u16string& out) {
    if (entries_.empty()) entries_.resize(0x10000);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < size;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, size, c);
        // U8_NEXT gives a negative value for ill-formed UTF-8; above 0xFFFF there is no entry.
        if (c < 0 || c > 0xFFFF) return false;
        const Entry& e = entry(static_cast<char16_t>(c));
        if (e.state != 1) return false;
        out.append(e.units, e.length);
    }
    return true;
}

} // namespace kelo
