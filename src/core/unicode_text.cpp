/*
 * Brings text into NFC by the cheapest route that fits: ASCII is copied, well-formed text that is
 * normalised already is copied too, and the rest goes through UTF-16 and the ICU normaliser.
 */
#include "core/unicode_text.h"

#include <stdexcept>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace kelo::UnicodeText {

namespace {

bool isAscii(std::string_view text) {
    // Without an early exit the loop vectorises; library texts are short.
    unsigned char any = 0;
    for (unsigned char c : text)
        any |= c;
    // One byte of 0x80 or more leaves the top bit set: 0x41 | 0xC3 is 0xC3, so not ASCII. Empty
    // text gives 0 and counts as ASCII.
    return any < 0x80;
}

bool isWellFormed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // Moves i past one sequence and makes c negative when that sequence is ill-formed.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

} // namespace

std::string nfc(std::string_view text) {
    // ASCII is NFC already; most library texts are.
    if (isAscii(text)) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU NFC normaliser unavailable");
    const icu::StringPiece piece(text.data(), static_cast<int32_t>(text.size()));
    // Ill-formed text must not be copied back here, so that it reaches the replacement below.
    if (isWellFormed(text) && normalizer->isNormalizedUTF8(piece, status) && U_SUCCESS(status)) {
        return std::string(text);
    }
    // fromUTF8 replaces every invalid sequence with U+FFFD.
    const auto source = icu::UnicodeString::fromUTF8(piece);
    // The check above may have left a failure code, and ICU functions do nothing when handed one.
    status = U_ZERO_ERROR;
    const icu::UnicodeString normalized = normalizer->normalize(source, status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU NFC normalisation failed");
    std::string out;
    normalized.toUTF8String(out);
    return out;
}

} // namespace kelo::UnicodeText
