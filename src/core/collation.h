#pragma once

#include "core/fold_table.h"

#include <memory>
#include <string>
#include <string_view>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
class Locale;
class UnicodeString;
U_NAMESPACE_END

namespace kelo {

// The natural order of folded texts under one locale: ICU collation at primary strength (case,
// width and accents do not decide) with digit runs compared by value. Not thread-safe: use
// current(), which gives each thread its own.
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
    // <0, 0 or >0 as `a` orders before, with or after `b` (both UTF-8).
    int compare(std::string_view a, std::string_view b) const;
    // Appends the binary collation key of SortKey::make(text) to `out`. Keys compare with
    // plain byte order as compare() orders the sort keys.
    void appendSortKeyOf(std::string_view text, std::string& out) const;

private:
    void appendKey(const char16_t* text, std::size_t length, std::string& out) const;

    std::string localeName_;
    std::unique_ptr<icu::Locale> locale_;
    std::unique_ptr<icu::Collator> collator_;
    mutable FoldTable foldTable_;
};

} // namespace kelo
