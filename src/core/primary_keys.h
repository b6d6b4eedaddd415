#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unicode/uversion.h>
#include <vector>

U_NAMESPACE_BEGIN
class CollationElementIterator;
class RuleBasedCollator;
U_NAMESPACE_END

namespace kelo {

// Binary keys of one collator's primary level: the primary weights of a text's collation
// elements, each written as its bytes up to the last non-zero one, as ICU writes them in its
// own sort keys (where no primary is a byte prefix of another). Byte-wise comparison of two
// keys orders the texts as the collator's primary-strength comparison does.
//
// Most texts take a table of each code unit's weights, filled on first use; it applies when
// no unit of the text can end a contraction or follow a context (the collator's contraction
// strings give those units). Numeric ordering weighs a run of digits as one number, so each run
// goes through ICU's collation element iterator on its own; texts the table cannot serve go
// through it whole.
// Not thread-safe: each thread's Collation owns one.
class PrimaryKeys {
public:
    explicit PrimaryKeys(const icu::RuleBasedCollator& collator);
    ~PrimaryKeys();
    PrimaryKeys(const PrimaryKeys&) = delete;
    PrimaryKeys& operator=(const PrimaryKeys&) = delete;

    // Appends the key of `text`, which must be in FCD form (a decomposed text is).
    void append(std::u16string_view text, std::string& out);

private:
    struct Entry {
        std::uint8_t state = 0; // 0 not yet made, 1 made, 2 needs the whole text, 3 a digit
        std::uint16_t length = 0; // of the unit's key bytes in bytes_
        std::uint32_t offset = 0;
    };
    const Entry& entry(char16_t unit);
    // The primaries of `text` by ICU's iterator, appended to `primaries`.
    void iterate(std::u16string_view text, std::vector<std::uint32_t>& primaries);
    // The primaries of a run of digits, made the way ICU's numeric collation makes them (the
    // number without its leading zeros, in segments of up to 254 digits, densely encoded after
    // the collator's numeric lead byte); false where the collator's digits are not plain.
    bool numeric(std::u16string_view digits, std::vector<std::uint32_t>& primaries) const;
    void prepare();

    const icu::RuleBasedCollator& collator_;
    std::unique_ptr<icu::CollationElementIterator> iterator_;
    std::vector<bool> followers_;
    std::vector<bool> starters_;
    std::vector<Entry> entries_;
    std::string bytes_; // the key bytes of every unit in entries_, end to end
    std::vector<std::uint32_t> scratch_;
    // The lead byte of numeric primaries; 0 when runs of digits take ICU's iterator.
    std::uint32_t numericLead_ = 0;
};

} // namespace kelo
