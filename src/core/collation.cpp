#include "core/collation.h"

#include "core/text_fold.h"

#include <stdexcept>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kelo {

namespace {

bool isTurkic(const icu::Locale& locale) {
    const std::string_view language = locale.getLanguage();
    return language == "tr" || language == "az";
}

// The C and POSIX locales (ICU's en_US_POSIX) order by code point, which puts every letter
// outside ASCII after 'z'; they name no language, so they get the language-neutral order.
const icu::Locale& collationLocale(const icu::Locale& locale) {
    const std::string_view language = locale.getLanguage();
    const std::string_view variant = locale.getVariant();
    if (language == "c" || language == "posix" || variant == "POSIX") return icu::Locale::getRoot();
    return locale;
}

} // namespace

Collation::Collation(const char* localeName)
    : localeName_(localeName), locale_(std::make_unique<icu::Locale>(localeName)),
      foldTable_(isTurkic(*locale_)) {
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(icu::Collator::createInstance(collationLocale(*locale_), status));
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

void Collation::appendSortKeyOf(std::string_view text, std::string& out) const {
    thread_local std::u16string folded;
    folded.clear();
    std::u16string_view key;
    // Composing changes neither the collation nor a leading "the ", so the decomposed fold
    // serves; the table gives it for most texts, ICU's whole-text folding for the rest.
    thread_local icu::UnicodeString whole;
    if (foldTable_.fold(text, folded)) {
        key = folded;
    } else {
        whole = icu::UnicodeString::fromUTF8(
            icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
        TextFold::foldDecomposed(whole, *locale_);
        key = std::u16string_view(whole.getBuffer(), static_cast<std::size_t>(whole.length()));
    }
    if (key.starts_with(u"the ")) key.remove_prefix(4);
    appendKey(key.data(), key.size(), out);
}

void Collation::appendKey(const char16_t* text, std::size_t length, std::string& out) const {
    const std::size_t start = out.size();
    std::size_t room = 16 + 2 * length;
    for (;;) {
        out.resize(start + room);
        const auto written = static_cast<std::size_t>(collator_->getSortKey(
            text, static_cast<int32_t>(length), reinterpret_cast<uint8_t*>(out.data() + start),
            static_cast<int32_t>(room)));
        if (written <= room) {
            // The key ends in a zero byte, which byte-wise comparison does not need.
            out.resize(start + (written > 0 ? written - 1 : 0));
            return;
        }
        room = written;
    }
}

} // namespace kelo
