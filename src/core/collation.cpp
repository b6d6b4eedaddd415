#include "core/collation.h"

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
    const auto source = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out(32 + 2 * static_cast<std::size_t>(source.length()), '\0');
    auto length = collator_->getSortKey(source, reinterpret_cast<uint8_t*>(out.data()),
                                        static_cast<int32_t>(out.size()));
    if (static_cast<std::size_t>(length) > out.size()) {
        out.resize(static_cast<std::size_t>(length));
        length = collator_->getSortKey(source, reinterpret_cast<uint8_t*>(out.data()),
                                       static_cast<int32_t>(out.size()));
    }
    // The key ends in a zero byte, which byte-wise comparison does not need.
    out.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
    return out;
}

} // namespace kelo
