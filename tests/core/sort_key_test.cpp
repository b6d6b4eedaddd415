/*
 * Pins down the keys that SortKey::make produces and the order that SortKey::less gives, under
 * named ICU locales. Both depend on ICU's default locale, so each case installs its own through
 * LocaleGuard, which puts the former one back at the end of the scope. The remaining tests cover a
 * change of locale between comparisons and text that is not valid UTF-8.
 */
#include "core/sort_key.h"
#include "locale_guard.h"

#include <gtest/gtest.h>
#include <string>

namespace kelo {
namespace {

using testing::LocaleGuard;

// One row for SortKey::make: the exact key expected for the text while the named locale is the
// default.
struct KeyCase {
    const char* locale;
    std::string text;
    std::string key;
};

// Case and accents are folded, then one leading "the" with its plain space is dropped, so "The The
// Owls" keeps its second article. "The" alone has no space after it and stays, while "the " leaves
// an empty key. A leading space, a no-break space or full-width letters prevent the match. Digits
// stay as written, "007" included, so numeric order has to come from the comparison and not from
// this key.
TEST(SortKey, Make) {
    const KeyCase cases[] = {
        {"en_US", "The Lanterns", "lanterns"},
        {"en_US", "THE OWLS", "owls"},
        {"en_US", "tHe Owls", "owls"},
        {"en_US", "The The Owls", "the owls"},
        {"en_US", "Theatre of Echoes", "theatre of echoes"},
        {"en_US", "The", "the"},
        {"en_US", "the ", ""},
        {"en_US", "", ""},
        {"en_US", " The Owls", " the owls"},
        {"en_US", "A Quiet Harbour", "a quiet harbour"},
        {"en_US", "An Echo", "an echo"},
        {"en_US", "Édith", "edith"},
        {"en_US", "Élan", "elan"},
        {"en_US", "ÉLAN", "elan"},
        {"en_US", "E\u0301LAN", "elan"},
        {"en_US", "The\u00a0Owls", "the\u00a0owls"},
        {"en_US", "Ça Va", "ca va"},
        {"en_US", "Straße", "strasse"},
        {"en_US", "ΣΟΦΟΣ", "σοφοσ"},
        {"en_US", "Ｔｈｅ ＯＷＬＳ", "ｔｈｅ ｏｗｌｓ"},
        {"en_US", "Track 007", "track 007"},
        {"en_US", "İzmir", "izmir"},
        {"en_US", "Istanbul", "istanbul"},
        {"en_US", "がっこう", "かっこう"},
        {"en_US", "한국", "한국"},
        // The article is removed after folding, also when the folding made it.
        {"en_US", "THÉ Owls", "owls"},
        // Turkish folds the dotted and dotless i its own way.
        {"tr_TR", "Istanbul", "ıstanbul"},
        {"tr_TR", "İzmir", "izmir"},
        {"tr_TR", "THE IRIS", "ırıs"},
        {"tr_TR", "The Owls", "owls"},
        {"de_DE", "Über Alles", "uber alles"},
        // Only accents go: vowel signs, viramas and vowel points stay.
        {"th_TH", "กิน", "กิน"},
        {"en_US", "कुल", "कुल"},
        {"en_US", "नमस्ते", "नमस्ते"},
        {"en_US", "שָׁלוֹם", "שָׁלוֹם"},
        {"en_US", "مَرْحَبًا", "مَرْحَبًا"},
        {"en_US", "\u1798\u17D2\u1799", "\u1798\u17D2\u1799"},
        {"de_DE", "The Owls", "owls"},
    };
    for (const auto& c : cases) {
        // Built inside the loop, so the former default is back before the next row sets its own.
        LocaleGuard locale(c.locale);
        EXPECT_EQ(SortKey::make(c.text), c.key) << c.locale << ": " << c.text;
    }
}

// One row for SortKey::less, asked in both directions. When aFirst and bFirst are both false, the
// two texts tie.
struct LessCase {
    const char* locale;
    std::string a, b;
    bool aFirst, bFirst;
};

// Runs of digits compare by value, so "Track 2" precedes "Track 10" and "007" ties with "7"; the
// 20-digit row exceeds a signed 64-bit integer. Full-width and half-width forms tie with their
// usual forms, although the keys in the test above keep full-width letters apart from ASCII ones.
TEST(SortKey, Less) {
    const LessCase cases[] = {
        {"en_US", "Track 2", "Track 10", true, false},
        {"en_US", "track 9", "Track 10", true, false},
        {"en_US", "Disc 1 Track 20", "Disc 1 Track 3", false, true},
        {"en_US", "The Lanterns", "Lanterns", false, false},
        {"en_US", "orvo", "ORVO", false, false},
        {"en_US", "x", "x", false, false},
        {"en_US", "", "", false, false},
        {"en_US", "", "a", true, false},
        {"en_US", "", " ", true, false},
        {"en_US", "", "0", true, false},
        {"en_US", "Élan", "elan", false, false},
        {"en_US", "E\u0301lan", "Élan", false, false},
        {"en_US", "ABC", "ＡＢＣ", false, false},
        {"en_US", "ｶﾀｶﾅ", "カタカナ", false, false},
        {"en_US", "Amber Lights", "The Willows", true, false},
        {"en_US", "Theatre", "The Owls", false, true},
        {"en_US", "apple", "Banana", true, false},
        {"en_US", "Ähm", "Zebra", true, false},
        {"en_US", "Irmak", "ilk", false, true},
        // In Turkish the dotless ı is a letter of its own, before i.
        {"tr_TR", "Irmak", "ilk", true, false},
        {"tr_TR", "Track 2", "Track 10", true, false},
        {"tr_TR", "İzmir", "izmir", false, false},
        // German, unlike Swedish, sorts ä with a; the folded keys agree either way.
        {"de_DE", "Äpfel", "Birnen", true, false},
        {"sv_SE", "Äpple", "Zebra", true, false},
        {"de_DE", "Straße", "STRASSE", false, false},
        // Different vowels are different words.
        {"th_TH", "กิน", "กุน", true, false},
        {"en_US", "कल", "कुल", true, false},
        {"en_US", "ກິນ", "ກຸນ", true, false},
        {"en_US", "Song 9", "Song 10233", true, false},
        {"en_US", "Song 10233", "Song 10234", true, false},
        {"en_US", "Song 1042490", "Song 1042489", false, true},
        {"en_US", "Mix 12345678901234567890", "Mix 12345678901234567891", true, false},
        {"en_US", "Track 007", "Track 7", false, false},
        // The C locale names no language: letters outside ASCII are not put after 'z'.
        {"en_US_POSIX", "Ørsted", "Zebra", true, false},
        {"en_US_POSIX", "Track 2", "Track 10", true, false},
        {"en_US_POSIX", "_x", "a", true, false},
    };
    for (const auto& c : cases) {
        LocaleGuard locale(c.locale);
        EXPECT_EQ(SortKey::less(c.a, c.b), c.aFirst) << c.locale << ": " << c.a << " < " << c.b;
        // The reverse question tells a tie from "b comes first", since both give false in the
        // first direction.
        EXPECT_EQ(SortKey::less(c.b, c.a), c.bFirst) << c.locale << ": " << c.b << " < " << c.a;
    }
}

// The same two texts are compared in both blocks, so only the locale can change the answer.
// Turkish puts ı before i; English folds both to i, and then "ilk" wins because l precedes r. An
// order remembered from the first block would fail the second.
TEST(SortKey, FollowsTheProcessLocale) {
    // A change of the default locale is seen by the next comparison.
    {
        LocaleGuard locale("tr_TR");
        EXPECT_TRUE(SortKey::less("Irmak", "ilk"));
    }
    {
        LocaleGuard locale("en_US");
        EXPECT_FALSE(SortKey::less("Irmak", "ilk"));
    }
}

// A byte that can't occur in UTF-8 becomes U+FFFD in the key. Such text must still tie with
// itself, and a lead byte without its continuation must still sort after the empty text.
TEST(SortKey, BadUtf8StillOrders) {
    LocaleGuard locale("en_US");
    EXPECT_EQ(SortKey::make("\xff"), "\uFFFD");
    EXPECT_FALSE(SortKey::less("\xff", "\xff"));
    EXPECT_TRUE(SortKey::less("", "\xc3"));
}

} // namespace
} // namespace kelo
