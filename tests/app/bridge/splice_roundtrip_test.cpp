/*
 * Checks by random trial that a text quoted into a script comes back unchanged when the script is
 * compiled and run, so a quote, backslash or line break in it can't end the literal early.
 */
#include "app/bridge/music_scripts.h"
#include "platform/script/script.h"
#include "qt_print.h"

#include <gtest/gtest.h>
#include <random>

namespace kelo {
namespace {

// Joins 0 to 12 pieces, so the empty text is tried too. Among them are escapes, comment signs and
// a line that closes a tell block, which would change the script if they got out of the quotes.
QString randomText(std::mt19937& random) {
    static const QStringList pieces = {
        "\"",   "\\", "\n", "\r",       "\t",
        "{",    "}",  "(",  ")",        ",",
        " ",    "a",  "Z",  "7",        "é",
        "日本", "😀",  "¬",  "end tell", "\"\nend tell\ntell application \"Music\"",
        "\\\"", "--", "(*", "*)",       "return ",
        "%1",   "#",  "«",  "»",        "\x01",
        "ß"};
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<qsizetype> pick(0, pieces.size() - 1);
    QString text;
    for (int n = length(random); n > 0; --n)
        text += pieces.at(pick(random));
    return text;
}

TEST(SpliceRoundTrip, QuotedTextsReadBackExactly) {
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20091);
    script::Environment environment;
    for (int i = 0; i < 3000; ++i) {
        const QString text = randomText(random);
        const script::CompiledScript compiled("return " + music_scripts::quote(text), environment);
        ASSERT_FALSE(compiled.syntaxError()) << text.toStdString();
        const auto result = compiled.execute(environment);
        ASSERT_TRUE(std::holds_alternative<script::Descriptor>(result)) << text.toStdString();
        const auto& value = std::get<script::Descriptor>(result);
        ASSERT_EQ(value.kind(), script::Descriptor::Kind::Text);
        ASSERT_EQ(value.stringValue(), text);
    }
}

} // namespace
} // namespace kelo
