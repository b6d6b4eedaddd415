/*
 * Checks TextRanks against SortKey::less on all pairs of a generated set of texts, under four
 * locales. Texts go in through add, which hands back an id; after build, rank and order are read
 * by id. Ranks tie exactly where the sort key comparison ties, while order also separates tied
 * texts by their bytes.
 */
#include "core/sort_key.h"
#include "core/text_ranks.h"
#include "locale_guard.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace kelo {
namespace {

using testing::LocaleGuard;

// Texts that share long beginnings, so that their keys agree over many bytes, differing at the
// end by a letter, its case, a number or nothing at all.
std::vector<std::string> sharedBeginnings() {
    // Seven stems, three repeat counts and sixteen ends make 336 texts. Repeating the empty stem
    // changes nothing, so its sixteen texts are added three times and duplicates are covered too.
    std::vector<std::string> texts;
    const std::string stems[] = {"", "a", "Album ", "The Long Album Title ",
                                 "Ａｌｂｕｍ ", "Straße der Lieder 7 ", "Ünïcödé Çollection "};
    const std::string ends[] = {"", "1", "2", "9", "10", "100", "007", "b", "B", "bb",
                                "Ｂ", " ", "é", "e\u0301", "zz", "Z"};
    for (const std::string& stem : stems)
        for (int repeat = 1; repeat <= 3; ++repeat) {
            std::string start;
            for (int i = 0; i < repeat; ++i)
                start += stem;
            for (const std::string& end : ends)
                texts.push_back(start + end);
        }
    return texts;
}

TEST(TextRanks, AgreeWithSortKeyOnTextsWithLongSharedBeginnings) {
    for (const char* locale : {"en_US", "de_DE", "sv_SE", "ja_JP"}) {
        SCOPED_TRACE(locale);
        LocaleGuard guard(locale);
        const std::vector<std::string> texts = sharedBeginnings();
        // Made anew for each locale, since the expected order depends on the locale in force.
        TextRanks ranks;
        std::vector<std::uint32_t> ids;
        for (const std::string& text : texts)
            ids.push_back(ranks.add(text));
        ranks.build();
        std::set<std::uint32_t> orders;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(ranks.text(ids[i]), texts[i]);
            orders.insert(ranks.order(ids[i]));
            for (std::size_t j = 0; j < texts.size(); ++j) {
                const std::string& a = texts[i];
                const std::string& b = texts[j];
                const std::uint32_t ra = ranks.rank(ids[i]), rb = ranks.rank(ids[j]);
                // An assertion that stops the test at the first wrong pair; with 336 texts there
                // are 112,896 pairs per locale, and one mistake could otherwise flood the output.
                ASSERT_EQ(ra < rb, SortKey::less(a, b)) << a << " | " << b;
                ASSERT_EQ(ranks.order(ids[i]) < ranks.order(ids[j]), ra < rb || (ra == rb && a < b))
                    << a << " | " << b;
            }
        }
        EXPECT_EQ(orders.size(), ranks.size()); // one place per distinct text
    }
}

} // namespace
} // namespace kelo
