// Texts from a player are cut to a bounded length at a character boundary.
#include "platform/music_app/mpris_values.h"

#include <QDBusArgument>
#include <QStringList>
#include <gtest/gtest.h>

namespace kelo::music_app::mpris {
namespace {

const QChar ellipsis(0x2026);

TEST(BoundedText, CutsLongTextsAtACharacterBoundary) {
    const QString e = QStringLiteral("e\u0301");       // e and a combining acute: one character
    const QString pile = QStringLiteral("\U0001F3B5"); // a surrogate pair
    const struct {
        const char* name;
        QString text;
        qsizetype limit;
        QString expected;
    } cases[] = {
        {"short", "Paper Comet", 500, "Paper Comet"},
        {"at the limit", QString(500, 'a'), 500, QString(500, 'a')},
        {"one past", QString(501, 'a'), 500, QString(500, 'a') + ellipsis},
        {"a megabyte", QString(1 << 20, 'x'), 500, QString(500, 'x') + ellipsis},
        // The limit falls between the e and its accent: the character is left out whole.
        {"combining mark", QString(4, 'a') + e + "b", 5, QString(4, 'a') + ellipsis},
        // The limit falls inside a surrogate pair.
        {"surrogate pair", "abcd" + pile + "z", 5, QString("abcd") + ellipsis},
        {"pairs to the limit", pile + pile + pile, 4, pile + pile + ellipsis},
        // No character boundary before the limit: a code point boundary.
        {"one long cluster", "a" + QString(20, QChar(0x0301)), 6,
         QString("a") + QString(5, QChar(0x0301)) + ellipsis},
        {"pair in one long cluster", pile + QString(20, QChar(0x0301)), 1, QString(ellipsis)},
    };
    for (const auto& c : cases) {
        const QString cut = boundedText(c.text, c.limit);
        EXPECT_EQ(cut, c.expected) << c.name;
        EXPECT_LE(cut.size(), c.limit + 1) << c.name;
        EXPECT_FALSE(cut.size() > 1 && cut.at(cut.size() - 2).isHighSurrogate()) << c.name;
    }
}

TEST(JoinedText, ListsOfArtistsAreJoinedAndBounded) {
    EXPECT_EQ(joinedText(QStringList{"Tessel", "Orvo"}), QString("Tessel, Orvo"));
    EXPECT_EQ(joinedText(QString("Solo")), QString("Solo"));
    const QStringList many(200000, QString(40, 'n'));
    const std::optional<QString> all = joinedText(many);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), shownTextLimit + 1);
    EXPECT_TRUE(all->startsWith(QString(40, 'n') + ", " + QString(40, 'n')));
    EXPECT_EQ(all->back(), ellipsis);
    EXPECT_EQ(joinedText(QString(1 << 20, 't'))->size(), shownTextLimit + 1);
    EXPECT_FALSE(joinedText(42));
}

} // namespace
} // namespace kelo::music_app::mpris
