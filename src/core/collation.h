#pragma once

#include "core/fold_table.h"
#include "core/primary_keys.h"

#include <memory>
#include <string>
#include <string_view>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
class Locale;
U_NAMESPACE_END

namespace kelo {

// The natural order of folded texts under one locale: ICU collation at primary strength (case,
// width and accents do not decide) with digit runs compared by value, as binary keys that
// compare with plain byte order. Not thread-safe: use current(), which gives each thread its
// own.
class Collation {
public:
    explicit Collation(const char* localeName);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    // The collation of the ICU default locale, for the calling thread; rebuilt when the default
    // locale changes.
    static Collation& current();

    const std::string& localeName() const { return localeName_; }
    // ICU's sort key of `text` (UTF-8), without its terminating zero.
    std::string key(std::string_view text) const;
    // Appends a binary key of SortKey::make(text) to `out`, made the fast way. Such keys order
    // texts exactly as key() of their sort keys does, but only against each other.
    void appendSortKeyOf(std::string_view text, std::string& out) const;

private:
    void appendKey(std::u16string_view text, std::string& out) const;

    std::string localeName_;
    std::unique_ptr<icu::Locale> locale_;
    std::unique_ptr<icu::Collator> collator_;
    mutable FoldTable foldTable_;
    // Null where the collator's settings need ICU's own sort keys (script reordering, ignored
    // punctuation, a case level).
    std::unique_ptr<PrimaryKeys> primaryKeys_;
};

} // namespace kelo
