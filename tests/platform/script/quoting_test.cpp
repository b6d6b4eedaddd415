/*
 * Checks that Format::appleScriptQuote turns any generated text into a literal that the script
 * layer reads back unchanged. randomText makes the texts, quoted converts and quotes them, and the
 * tests compile and run scripts with the literals in them. One test compares a single returned
 * text, the other a list of two inside a longer script.
 */
#include "core/format.h"
#include "script_runner.h"

#include <gtest/gtest.h>
#include <random>

namespace kelo::script::testing {
namespace {

// Texts built from the characters that could break a script's structure, mixed with ordinary
// and non-ASCII ones.
QString randomText(std::mt19937& random) {
    // Backslash followed by n stands here as two characters beside the real newline, so a quoting
    // that mixed up the two would show in the comparison.
    static const QStringList pieces = {
        QStringLiteral("\""),       QStringLiteral("\\"),     QStringLiteral("\n"),
        QStringLiteral("\r"),       QStringLiteral("\t"),     QStringLiteral("end tell"),
        QStringLiteral("{"),        QStringLiteral("}"),      QStringLiteral("("),
        QStringLiteral("*)"),       QStringLiteral("(*"),     QStringLiteral("--"),
        QStringLiteral("#"),        QStringLiteral("¬"),      QStringLiteral("|"),
        QStringLiteral("\\n"),      QStringLiteral("\\\""),   QStringLiteral("é"),
        QStringLiteral("日本"),     QStringLiteral("😀"),      QStringLiteral(" "),
        QStringLiteral("return 1"), QStringLiteral("Kelo"),   QStringLiteral(","),
        QStringLiteral("\u00a0"),   QStringLiteral("\u2028"), QStringLiteral("'"),
    };
    // Counts pieces, not characters; 0 gives the empty text, which must survive quoting as well.
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    std::uniform_int_distribution<int> anyChar(1, 0xFFFF);
    QString text;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
        // Every fourth piece, at i = 3, 7 and 11, is a single random UTF-16 unit instead of a
        // listed one.
        if (i % 4 == 3) {
            const QChar c(char16_t(anyChar(random)));
            // A lone surrogate has no UTF-8 form and would not survive the conversion in quoted,
            // so it is dropped and the text is one piece shorter.
            if (!c.isSurrogate()) text += c;
        } else {
            text += pieces.at(pick(random));
        }
    }
    return text;
}

// The quoting works on UTF-8 bytes, so the text goes through std::string and back.
QString quoted(const QString& text) {
    return QString::fromStdString(Format::appleScriptQuote(text.toStdString()));
}

TEST(QuotingTest, QuotedTextsReadBackExactly) {
    Environment environment;
    std::mt19937 random(20091);
    for (int i = 0; i < 5000; ++i) {
        const QString text = randomText(random);
        const CompiledScript script(QStringLiteral("return ") + quoted(text), environment);
        // Checked before running, so a literal that breaks the parse is reported apart from one
        // that reads back wrong.
        ASSERT_FALSE(script.syntaxError()) << i << ": " << text.toStdString();
        const auto outcome = script.execute(environment);
        ASSERT_TRUE(std::holds_alternative<Descriptor>(outcome)) << text.toStdString();
        ASSERT_EQ(std::get<Descriptor>(outcome), Descriptor::text(text)) << text.toStdString();
    }
}

// A quoted text inside a larger script stays one value: the statements around it still run.
TEST(QuotingTest, QuotedTextsCannotChangeTheScript) {
    Environment environment;
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i) {
        const QString a = randomText(random), b = randomText(random);
        // A comma or brace that escaped its quotes would alter the list or break the parse. With
        // the texts "," and "}" the list must still count 2, or the return is not reached.
        const QString source = QStringLiteral("set x to {") + quoted(a) + QStringLiteral(", ") +
                               quoted(b) + QStringLiteral("}\nif (count of x) is 2 then return x");
        const CompiledScript script(source, environment);
        const auto outcome = script.execute(environment);
        ASSERT_TRUE(std::holds_alternative<Descriptor>(outcome)) << source.toStdString();
        ASSERT_EQ(std::get<Descriptor>(outcome),
                  Descriptor::list({Descriptor::text(a), Descriptor::text(b)}));
    }
}

} // namespace
} // namespace kelo::script::testing
