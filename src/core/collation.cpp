#include "core/collation.h"

#include "core/text_fold.h"

#include <stdexcept>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kelo {

Collation::Collation(const char* localeName) : localeName_(localeName) {
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(icu::Collator::createInstance(icu::Locale(localeName), status));
    if (U_FAILURE(status) || !collator_) {
        // A locale ICU cannot open still sorts, by the root collation.
        status = U_ZERO_ERROR;
        collator_.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !collator_) throw std::runtime_error("ICU collator unavailable");
    }
    collator_->setStrength(icu::Collator::PRIMARY);
    collator_->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU numeric collation unavailable");
}

Collation::~Collation() = default;

Collation& Collation::current() {
    thread_local std::unique_ptr<Collation> collation;
    const char* name = icu::Locale::getDefault().getName();
    if (!collation || collation->localeName() != name)
        collation = std::make_unique<Collation>(name);
    return *collation;
}

int Collation::compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator_->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                               icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU collation failed");
    return result;
}

std::string Collation::key(std::string_view text) const {
    std::string out;
    appendKey(icu::UnicodeString::fromUTF8(
                  icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
              out);
    return out;
}

void Collation::appendSortKeyOf(std::string_view text, std::string& out) const {
    const icu::Locale& locale = icu::Locale::getDefault();
    thread_local std::string ascii;
    thread_local icu::UnicodeString folded;
    if (TextFold::foldAscii(text, locale, ascii)) {
        std::string_view key = ascii;
        if (key.starts_with("the ")) key.remove_prefix(4);
        // ASCII widens to UTF-16 one byte to one unit.
        folded.remove();
        char16_t* units = folded.getBuffer(static_cast<int32_t>(key.size()) + 1);
        for (std::size_t i = 0; i < key.size(); ++i)
            units[i] = static_cast<char16_t>(key[i]);
        folded.releaseBuffer(static_cast<int32_t>(key.size()));
        appendKey(folded, out);
        return;
    }
    folded = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Composing changes neither the collation nor a leading "the ".
    TextFold::foldDecomposed(folded, locale);
    if (folded.startsWith(icu::UnicodeString(u"the "))) folded.remove(0, 4);
    appendKey(folded, out);
}

void Collation::appendKey(const icu::UnicodeString& source, std::string& out) const {
    const std::size_t start = out.size();
    std::size_t room = 16 + 2 * static_cast<std::size_t>(source.length());
    for (;;) {
        out.resize(start + room);
        const auto length = static_cast<std::size_t>(collator_->getSortKey(
            source, reinterpret_cast<uint8_t*>(out.data() + start), static_cast<int32_t>(room)));
        if (length <= room) {
            // The key ends in a zero byte, which byte-wise comparison does not need.
            out.resize(start + (length > 0 ? length - 1 : 0));
            return;
        }
        room = length;
    }
}

} // namespace kelo
