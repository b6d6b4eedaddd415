/*
 * Feeds damaged and random source text through CompiledScript and its execute, and accepts a value
 * or a Failure alike as long as a failure carries a number. The first test cuts up seed scripts
 * with mutate and runs them against one in-memory application, whose vocabulary comes from
 * boxTerms. The second runs ASCII noise in an empty environment. Both use generators with fixed
 * seeds, so a run can be repeated.
 */
#include "platform/script/memory_application.h"
#include "script_runner.h"

#include <chrono>
#include <gtest/gtest.h>
#include <random>

namespace kelo::script::testing {
namespace {

// Scripts of every shape the layer knows, to be cut up and recombined.
const char* const seeds[] = {
    "tell application \"Box\"\n set v to volume\n try\n  set p to round ((volume) * 100)\n "
    "end try\n if v is 3 then return {v, \"\", 0}\nend tell",
    "set total to 0\nrepeat with n in {1, 2, 3}\n set total to total + n\nend repeat\nreturn "
    "total as text",
    "tell application \"Box\" to get name of (first item of box 1 whose name is \"a\")",
    "try\n error \"x\" number 5\non error m number n\n return {m:m, n:n}\nend try",
    "tell application \"Box\"\n if not (exists box \"q\") then make new box with properties "
    "{name:\"q\"}\n delete every item of box \"q\"\n duplicate item 1 of box 1 to box \"q\"\n "
    "poke box \"q\"\nend tell",
    "repeat with i from 1 to 3 by 1\n if i > 2 then exit repeat\nend repeat\nreturn {a:1, "
    "b:{2, 3}} & {c:4}",
    "set x to \"a\\\"b\\\\c\" & linefeed\nreturn x contains \"b\" and 2 ^ 3 ≥ 8",
};

// The words here match the ones the seeds use inside their tell blocks (box, poke, name, volume);
// a seed that needs a new term needs it added here too.
Terminology boxTerms() {
    Terminology t;
    t.properties = {QStringLiteral("name"), QStringLiteral("volume")};
    t.elements = {{QStringLiteral("box"), QStringLiteral("boxes")}};
    t.commands = {QStringLiteral("poke")};
    t.constants = {QStringLiteral("on"), QStringLiteral("off")};
    return t;
}

// Applies one to three random edits to a randomly picked seed. Each draw advances the shared
// generator, so adding, removing or reordering a draw changes the scripts that follow.
QString mutate(std::mt19937& random) {
    std::uniform_int_distribution<int> seed(0, int(std::size(seeds)) - 1);
    QString text = QString::fromUtf8(seeds[seed(random)]);
    // Mostly fragments that unbalance a script: single brackets, a lone quote, an unclosed
    // comment. The long number is above 9223372036854775807, the largest signed 64-bit integer.
    static const QStringList inserts = {
        QStringLiteral("("),        QStringLiteral(")"),
        QStringLiteral("{"),        QStringLiteral("}"),
        QStringLiteral("\""),       QStringLiteral("\\"),
        QStringLiteral("\n"),       QStringLiteral(" of "),
        QStringLiteral(" whose "),  QStringLiteral(" end "),
        QStringLiteral("repeat"),   QStringLiteral("tell "),
        QStringLiteral(" to "),     QStringLiteral("-"),
        QStringLiteral("(*"),       QStringLiteral("¬"),
        QStringLiteral(":"),        QStringLiteral(","),
        QStringLiteral(" as text"), QStringLiteral("9999999999999999999"),
        QStringLiteral("0"),        QStringLiteral(" & "),
        QStringLiteral(" div 0"),   QStringLiteral("|"),
        QStringLiteral("every "),   QStringLiteral("first "),
        QStringLiteral(" exists"),
    };
    std::uniform_int_distribution<int> edits(1, 3);
    const int n = edits(random);
    // A deletion can leave nothing, and the edits then stop early, so an empty script is a
    // possible result.
    for (int i = 0; i < n && !text.isEmpty(); ++i) {
        // The upper bound includes the size itself, so an insertion can also append.
        std::uniform_int_distribution<int> at(0, int(text.size()));
        const int position = at(random);
        switch (random() % 4) {
        case 0: // insert a fragment
            text.insert(position, inserts.at(int(random() % inserts.size())));
            break;
        case 1: { // delete a span
            // From 0 to 11 characters; remove stops at the end of the text, so position 8 in a
            // text of 10 takes at most two.
            const int length = int(random() % 12);
            text.remove(position, length);
            break;
        }
        case 2: { // splice in part of another seed
            const QString other = QString::fromUtf8(seeds[seed(random)]);
            // The remainder needs a non-empty seed, or it would divide by zero. The piece is up to
            // 39 characters, cut short where the seed ends.
            const int from = int(random() % other.size());
            text.insert(position, other.mid(from, int(random() % 40)));
            break;
        }
        default: // replace one character with any other
            // The position may be one past the end, where there is nothing to replace. The new
            // character lies between 1 and 0x2FF, so it is never NUL or a surrogate.
            if (position < text.size()) text[position] = QChar(char16_t(1 + random() % 0x2FF));
            break;
        }
    }
    return text;
}

// Random and mutated scripts never crash or hang: each ends in a value or a failure.
TEST(ScriptFuzzTest, MutatedScriptsEndInAValueOrAFailure) {
    // One application serves all the iterations, so what a script changes in it can still be there
    // for later ones.
    MemoryApplication box(boxTerms());
    box.root().properties.insert(QStringLiteral("volume"), Descriptor::integer(3));
    auto& first = box.add(box.root(), QStringLiteral("box"),
                          {{QStringLiteral("name"), Descriptor::text(QStringLiteral("one"))}});
    box.add(first, QStringLiteral("item"),
            {{QStringLiteral("name"), Descriptor::text(QStringLiteral("a"))}});
    Environment environment;
    environment.add(QStringLiteral("Box"), box);

    std::mt19937 random(1743);
    int values = 0, failures = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 4000; ++i) {
        const QString source = mutate(random);
        const CompiledScript script(source, environment);
        // Runs without asking for a syntax error first, so scripts that do not parse are held to
        // the same outcome check.
        const auto outcome = script.execute(environment);
        if (const auto* f = std::get_if<Failure>(&outcome)) {
            ASSERT_TRUE(f->number.has_value()) << source.toStdString();
            ++failures;
        } else {
            ++values;
        }
    }
    // Both outcomes occur, so the mutations neither always break nor never touch the scripts.
    EXPECT_GT(values, 0);
    EXPECT_GT(failures, 0);
    // The time is only printed; no assertion depends on it.
    std::printf("fuzz: %d values, %d failures in %lld ms\n", values, failures,
                (long long)std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started)
                    .count());
}

// Random bytes as source text.
TEST(ScriptFuzzTest, RandomTextNeverCrashes) {
    Environment environment;
    std::mt19937 random(600);
    for (int i = 0; i < 3000; ++i) {
        QString source;
        const int length = int(random() % 80);
        // Characters 1 to 0x7F, control characters included but not NUL; with a length of 0 the
        // source stays empty.
        for (int k = 0; k < length; ++k)
            source += QChar(char16_t(1 + random() % 0x7F));
        const CompiledScript script(source, environment);
        const auto outcome = script.execute(environment);
        const auto* failure = std::get_if<Failure>(&outcome);
        ASSERT_TRUE(!failure || failure->number.has_value());
    }
}

} // namespace
} // namespace kelo::script::testing
