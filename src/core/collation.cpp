#include "core/collation.h"

#include "core/text_fold.h"

#include <stdexcept>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/tblcoll.h>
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

// Whether the primary weights of the collation elements alone decide the order.
bool primariesDecide(const icu::Collator& collator) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t reorderCodes[1];
    const bool plain =
        collator.getAttribute(UCOL_ALTERNATE_HANDLING, status) == UCOL_NON_IGNORABLE &&
        collator.getAttribute(UCOL_CASE_LEVEL, status) == UCOL_OFF &&
        collator.getReorderCodes(reorderCodes, 1, status) == 0;
    return plain && U_SUCCESS(status);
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
    const auto* rules = dynamic_cast<const icu::RuleBasedCollator*>(collator_.get());
    if (rules && primariesDecide(*rules)) primaryKeys_ = std::make_unique<PrimaryKeys>(*rules);
}

Collation::~Collation() = default;

Collation& Collation::current() {
    thread_local std::unique_ptr<Collation> collation;
    const char* name = icu::Locale::getDefault().getName();
    if (!collation || collation->localeName() != name)
        collation = std::make_unique<Collation>(name);
    return *collation;
}

std::string Collation::key(std::string_view text) const {
    const auto source = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out;
    appendKey(std::u16string_view(source.getBuffer(), static_cast<std::size_t>(source.length())),
              out);
    return out;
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
    if (primaryKeys_) {
        primaryKeys_->append(key, out);
    } else {
        appendKey(key, out);
    }
}

void Collation::appendKey(std::u16string_view text, std::string& out) const {
    const std::size_t start = out.size();
    std::size_t room = 16 + 2 * text.size();
    for (;;) {
        out.resize(start + room);
        const auto written = static_cast<std::size_t>(collator_->getSortKey(
            text.data(), static_cast<int32_t>(text.size()),
            reinterpret_cast<uint8_t*>(out.data() + start), static_cast<int32_t>(room)));
        if (written <= room) {
            // The key ends in a zero byte, which byte-wise comparison does not need.
            out.resize(start + (written > 0 ? written - 1 : 0));
            return;
        }
        room = written;
    }
}

} // namespace kelo
