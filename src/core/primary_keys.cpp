/*
 * Builds byte keys from a collator's primary weights. The first append() runs prepare(); after
 * that a text is walked unit by unit, copying cached bytes found through entry() and weighing each
 * run of digits by arithmetic in numeric() or by ICU in iterate(). A unit that cannot be weighed
 * alone discards the partial key and sends the whole text through iterate(). The methods share
 * scratch_ for primaries, so none may expect its contents to survive a call to entry().
 */
#include "core/primary_keys.h"

#include <algorithm>
#include <stdexcept>
#include <unicode/coleitr.h>
#include <unicode/tblcoll.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uset.h>
#include <unicode/usetiter.h>

namespace kelo {

namespace {

// ICU's iterator splits a 64-bit collation element into two 32-bit halves; the second, a
// continuation, carries the low 16 bits of the primary and is marked by 0xC0 in its low byte,
// a case value that first halves never have.
bool isContinuation(int32_t ce) {
    return (static_cast<std::uint32_t>(ce) & 0xC0) == 0xC0;
}

void writePrimary(std::uint32_t p, std::string& out) {
    // The shift drops the bytes already written, so the loop ends once only zeros remain:
    // 0x12003400 gives 12 00 34, keeping the inner zero, and 0 gives nothing.
    for (int shift = 24; shift >= 0 && (p << (24 - shift)) != 0; shift -= 8) {
        out.push_back(static_cast<char>((p >> shift) & 0xFF));
    }
}

} // namespace

// Keeps only a reference, so the collator must outlive this object; the tables wait for the first
// append().
PrimaryKeys::PrimaryKeys(const icu::RuleBasedCollator& collator) : collator_(collator) {}

// Defined here because deleting the iterator needs its full type, which the header only declares.
PrimaryKeys::~PrimaryKeys() = default;

void PrimaryKeys::prepare() {
    UErrorCode status = U_ZERO_ERROR;
    iterator_.reset(collator_.createCollationElementIterator(icu::UnicodeString()));
    if (!iterator_) throw std::runtime_error("ICU collation element iterator unavailable");

    // Every unit after the first of a contraction or a context string may change what the
    // units before it weigh.
    USet* contractions = uset_openEmpty();
    // The true also asks for strings with their context prefixes, so units weighed by what
    // precedes them are caught too.
    ucol_getContractionsAndExpansions(collator_.toUCollator(), contractions, nullptr, true,
                                      &status);
    if (U_FAILURE(status)) {
        uset_close(contractions);
        throw std::runtime_error("ICU contractions unavailable");
    }
    followers_.assign(0x10000, false);
    starters_.assign(0x10000, false);
    icu::UnicodeSetIterator it(*icu::UnicodeSet::fromUSet(contractions));
    while (it.next()) {
        const icu::UnicodeString& s = it.getString();
        if (s.length() > 0) starters_[s[0]] = true;
        for (int32_t i = 1; i < s.length(); ++i)
            followers_[s[i]] = true;
    }
    uset_close(contractions);
    entries_.resize(0x10000);

    // The lead byte from the weight of "0", then the arithmetic checked on numbers at the edges
    // of each of its encodings.
    scratch_.clear();
    iterate(u"0", scratch_);
    // If "0" gives anything but one primary, the lead stays 0 and numeric() refuses every run.
    if (scratch_.size() == 1) numericLead_ = scratch_[0] & 0xFF000000;
    // 73 and 74 straddle the first limit, 10233 and 10234 the second (74 + 40 * 254), 1042489 and
    // 1042490 the third (10234 + 16 * 254 * 254).
    const std::u16string_view checks[] = {
        u"0",
        u"7",
        u"73",
        u"74",
        u"75",
        u"100",
        u"2009",
        u"10233",
        u"10234",
        u"99999",
        u"1042489",
        u"1042490",
        u"0001042490",
        u"12345678",
        u"100000000",
        u"123456789012",
        u"1000000000000000000000",
        u"98765432109876543210987",
        u"\u0663\u0664",
        u"\uFF11\uFF10",
        u"5000",
        u"0000",
        u"20000000000000000000000000000000000000000000000000000000001"};
    std::vector<std::uint32_t> ours;
    for (std::u16string_view check : checks) {
        // A single mismatch clears the lead, and all later runs of digits go through iterate().
        if (!numericLead_) break;
        scratch_.clear();
        ours.clear();
        iterate(check, scratch_);
        if (!numeric(check, ours) || ours != scratch_) numericLead_ = 0;
    }
}

// All digits are checked before anything is appended, so a false result leaves `primaries` as it
// was.
bool PrimaryKeys::numeric(std::u16string_view digits, std::vector<std::uint32_t>& primaries) const {
    if (!numericLead_) return false;
    thread_local std::vector<std::uint8_t> values;
    values.clear();
    for (char16_t unit : digits) {
        const int32_t value = unit >= u'0' && unit <= u'9' ? unit - u'0' : u_charDigitValue(unit);
        if (value < 0 || value > 9) return false;
        values.push_back(static_cast<std::uint8_t>(value));
    }
    std::size_t pos = 0;
    do {
        // Each segment drops its leading zeros but keeps its last digit, so "0000" weighs as 0.
        while (pos + 1 < values.size() && values[pos] == 0)
            ++pos;
        const std::size_t length = std::min<std::size_t>(values.size() - pos, 254);
        const std::uint8_t* d = values.data() + pos;
        pos += length;
        if (length <= 7) {
            std::uint32_t value = d[0];
            for (std::size_t i = 1; i < length; ++i)
                value = value * 10 + d[i];
            // The second byte grows with the number: 2 to 75 here, 76 to 115 and 116 to 131 in the
            // next two forms, and 132 or more for digit pairs, which start at seven digits.
            if (value < 74) {
                primaries.push_back(numericLead_ | ((2 + value) << 16));
                // In a do loop this jumps to the condition, which goes on to the next segment if
                // digits remain.
                continue;
            }
            value -= 74;
            if (value < 40 * 254) {
                // 2009 leaves 1935 = 7 * 254 + 157, so the bytes after the lead are 83 and 159.
                primaries.push_back(numericLead_ | ((76 + value / 254) << 16) |
                                    ((2 + value % 254) << 8));
                continue;
            }
            value -= 40 * 254;
            if (value < 16 * 254 * 254) {
                // Built from the lowest byte up: 12345 leaves 2111 = 8 * 254 + 79, giving 116, 10
                // and 81 after the lead.
                std::uint32_t primary = numericLead_ | (2 + value % 254);
                value /= 254;
                primary |= (2 + value % 254) << 8;
                value /= 254;
                primary |= (116 + value % 254) << 16;
                primaries.push_back(primary);
                continue;
            }
        }
        // Large numbers: the count of digit pairs, then the pairs, three to a primary.
        std::size_t n = length;
        // Counted before trailing zeros are dropped, so the magnitude survives: 100000000 has 5
        // pairs and keeps only its first digit, giving 133 and 12 after the lead.
        const std::size_t pairs = (n + 1) / 2;
        std::uint32_t primary = numericLead_ | static_cast<std::uint32_t>((128 + pairs) << 16);
        // Ends at the first digit at the latest, which is not zero in a number this long.
        while (d[n - 1] == 0 && d[n - 2] == 0)
            n -= 2;
        std::uint32_t pair = 0;
        std::size_t at = 0;
        // With an odd count the first digit stands alone, so the remaining digits pair up evenly
        // to the end.
        if (n & 1) {
            pair = d[0];
            at = 1;
        } else {
            pair = d[0] * 10U + d[1];
            at = 2;
        }
        pair = 11 + 2 * pair;
        int shift = 8;
        while (at < n) {
            // The primary is full once its lowest byte is taken; the next one starts with the lead
            // byte and has room for three pairs.
            if (shift == 0) {
                primary |= pair;
                primaries.push_back(primary);
                primary = numericLead_;
                shift = 16;
            } else {
                primary |= pair << shift;
                shift -= 8;
            }
            pair = 11 + 2 * (d[at] * 10U + d[at + 1]);
            at += 2;
        }
        // Pairs that are followed by others are odd, and the last is made even by taking 1 off, so
        // a number that ends here sorts before one that continues after the same pair.
        primary |= (pair - 1) << shift;
        primaries.push_back(primary);
    } while (pos < values.size());
    return true;
}

void PrimaryKeys::iterate(std::u16string_view text, std::vector<std::uint32_t>& primaries) {
    UErrorCode status = U_ZERO_ERROR;
    // The false makes an alias that needs no terminating NUL, which a view may lack.
    iterator_->setText(icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())),
                       status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU collation elements failed");
    bool open = false;
    for (int32_t ce = iterator_->next(status); ce != icu::CollationElementIterator::NULLORDER;
         ce = iterator_->next(status)) {
        if (U_FAILURE(status)) throw std::runtime_error("ICU collation elements failed");
        const auto high =
            static_cast<std::uint32_t>(icu::CollationElementIterator::primaryOrder(ce));
        if (isContinuation(ce)) {
            // The low half of the primary that the previous element began.
            if (open) primaries.back() |= high;
            continue;
        }
        // An element without a primary, such as an accent, adds nothing; closing `open` keeps its
        // continuation from altering the primary before it.
        open = high != 0;
        if (open) primaries.push_back(high << 16);
    }
}

const PrimaryKeys::Entry& PrimaryKeys::entry(char16_t unit) {
    Entry& e = entries_[unit];
    if (e.state != 0) return e;
    // Marked as refused first, so every early return below leaves a valid state.
    e.state = 2;
    if (u_isdigit(unit)) {
        e.state = 3;
        return e;
    }
    // A follower's weight depends on its neighbours, and half of a surrogate pair has none of its
    // own.
    if (followers_[unit] || U16_IS_SURROGATE(unit)) return e;
    scratch_.clear();
    const char16_t one[1] = {unit};
    iterate(std::u16string_view(one, 1), scratch_);
    // At four bytes each, 255 primaries make at most 1020 bytes, which fits the 16-bit length.
    if (scratch_.size() > 255) return e;
    const std::size_t start = bytes_.size();
    for (std::uint32_t p : scratch_)
        writePrimary(p, bytes_);
    // An offset stays valid when bytes_ grows and moves; a pointer would not.
    e.offset = static_cast<std::uint32_t>(start);
    e.length = static_cast<std::uint16_t>(bytes_.size() - start);
    e.state = 1;
    return e;
}

void PrimaryKeys::append(std::u16string_view text, std::string& out) {
    if (!iterator_) prepare();
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < text.size();) {
        const Entry& e = entry(text[i]);
        if (e.state == 1) {
            out.append(bytes_, e.offset, e.length);
            ++i;
            continue;
        }
        // A run of digits weighs as one number, whatever stands around it, unless the unit
        // before it may begin a contraction.
        if (e.state == 3 && (i == 0 || !starters_[text[i - 1]])) {
            std::size_t end = i + 1;
            while (end < text.size() && entry(text[end]).state == 3)
                ++end;
            // Cleared only after the end of the run is found, since entry() writes to scratch_ as
            // well.
            scratch_.clear();
            if (!numeric(text.substr(i, end - i), scratch_)) {
                scratch_.clear();
                iterate(text.substr(i, end - i), scratch_);
            }
            for (std::uint32_t p : scratch_)
                writePrimary(p, out);
            i = end;
            continue;
        }
        // Removes only what this call added; earlier contents of `out` stay.
        out.resize(start);
        scratch_.clear();
        iterate(text, scratch_);
        for (std::uint32_t p : scratch_)
            writePrimary(p, out);
        return;
    }
}

} // namespace kelo
