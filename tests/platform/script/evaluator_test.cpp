/*
 * Runs script sources through the evaluator and compares the printed result, either a value in
 * source form or "error" with its number, against tables of expected text. The scripts work on an
 * in-memory jukebox whose terminology gives words such as "song" their meaning inside a tell
 * block. Each fixture test gets a new jukebox, but the cases within one test share it, so a change
 * made by one script is seen by the next. Some tests also look at the application afterwards,
 * through its properties and its log of calls, to check that a script had the intended effect and
 * not just the right result.
 */
#include "platform/script/memory_application.h"
#include "script_runner.h"

#include <gtest/gtest.h>

namespace kelo::script::testing {
namespace {

// The vocabulary that scripts can use inside a tell block. Elements are pairs of singular and
// plural, so "song 2" and "songs" name the same class. "stop spinning" begins with a word that is
// no term by itself, and "current song" contains the element name "song", so multi-word terms have
// to be matched as a whole.
Terminology jukeboxTerms() {
    Terminology t;
    t.properties = {QStringLiteral("name"),          QStringLiteral("volume"),
                    QStringLiteral("rank"),          QStringLiteral("current song"),
                    QStringLiteral("persistent ID"), QStringLiteral("state")};
    t.elements = {{QStringLiteral("song"), QStringLiteral("songs")},
                  {QStringLiteral("shelf"), QStringLiteral("shelves")}};
    t.commands = {QStringLiteral("spin"), QStringLiteral("stop spinning")};
    t.constants = {QStringLiteral("spinning"), QStringLiteral("idle")};
    return t;
}

// Holds the object tree the tests query: a shelf "Jazz" with the songs Blue, Green and Red, and a
// shelf "Empty" without songs. The second application shares the vocabulary but has no objects, so
// a query that reaches the wrong application gives a visibly different count.
class EvaluatorTest : public ::testing::Test {
protected:
    EvaluatorTest() : jukebox(jukeboxTerms()) {
        auto& root = jukebox.root();
        root.properties.insert(QStringLiteral("volume"), Descriptor::integer(40));
        root.properties.insert(QStringLiteral("state"),
                               Descriptor::constant(QStringLiteral("idle")));
        auto& shelf =
            jukebox.add(root, QStringLiteral("shelf"),
                        {{QStringLiteral("name"), Descriptor::text(QStringLiteral("Jazz"))}});
        const char* names[] = {"Blue", "Green", "Red"};
        // Ranks run against the order of the songs: Blue has 3, Green 2 and Red 1. A filter on
        // rank 1 must therefore find the last song, which a lookup by position would get wrong.
        // The persistent IDs run the other way, from ID1 for Blue to ID3 for Red.
        for (int i = 0; i < 3; ++i)
            jukebox.add(shelf, QStringLiteral("song"),
                        {{QStringLiteral("name"), Descriptor::text(QString::fromLatin1(names[i]))},
                         {QStringLiteral("rank"), Descriptor::integer(3 - i)},
                         {QStringLiteral("persistent ID"),
                          Descriptor::text(QStringLiteral("ID%1").arg(i + 1))}});
        jukebox.add(root, QStringLiteral("shelf"),
                    {{QStringLiteral("name"), Descriptor::text(QStringLiteral("Empty"))}});
        // Index 1 is zero-based here, so the current song is Green, which scripts call song 2.
        // This has to follow the loop that adds the songs. It also uses the shelf reference after
        // another shelf was added, so it relies on add leaving earlier objects where they are.
        root.properties.insert(QStringLiteral("current song"),
                               jukebox.referenceTo(*shelf.elements[QStringLiteral("song")][1]));
        // The environment works on these very objects, not on copies: the tests read the jukebox's
        // calls and properties after a script has run.
        environment.add(QStringLiteral("Jukebox"), jukebox);
        environment.add(QStringLiteral("Other"), other);
    }

    QString run(const QString& body) { return runScript(body, environment); }
    // The body sits on lines of its own, so it may hold several statements. The tell line comes
    // first and moves any line number in a syntax error up by one.
    QString tell(const QString& body) {
        return run(QStringLiteral("tell application \"Jukebox\"\n") + body +
                   QStringLiteral("\nend tell"));
    }

    // Both applications are declared before the environment that is given them, so they are
    // constructed before it and destroyed after it.
    MemoryApplication jukebox;
    MemoryApplication other{jukeboxTerms()};
    Environment environment;
};

// The expected text is the printed form of the result, so text values carry their quotes while
// constants such as idle don't. That keeps "42" and 42 apart in the tables.
struct Case {
    const char* source;
    const char* expected;
};

// Notes the terms each tell block says it mentions, outermost first.
class MentionsApplication : public MemoryApplication {
public:
    using MemoryApplication::MemoryApplication;
    // Each call adds one entry, even when the list of terms is empty, so the entries show how many
    // blocks were started and in which order.
    void tellStarted(const QStringList& mentioned) override {
        blocks.append(mentioned.join(QLatin1Char(',')));
    }
    QStringList blocks;
};

TEST(TellMentions, ATellBlockNamesTheTermsItsStatementsMention) {
    // Terms of one block are separated by "|" and blocks by " / ". A term is listed once, at its
    // first mention, with plurals given as the singular; constants such as spinning are left out.
    // Branches count whether or not they run, so the on error part adds "current song". An outer
    // block also includes the terms of the tell inside it, which is why rank appears twice in the
    // third case.
    const Case cases[] = {
        {"tell application \"Jukebox\" to get volume", "volume"},
        {"tell application \"Jukebox\"\n"
         " set v to volume\n"
         " if state is spinning then spin\n"
         " try\n"
         "  return name of song 2 of shelf 1\n"
         " on error\n"
         "  return count of songs of current song\n"
         " end try\n"
         "end tell",
         "volume|state|spin|name|song|shelf|current song"},
        {"tell application \"Jukebox\"\n"
         " repeat with s in songs of shelf 1\n"
         "  tell s to get rank\n"
         " end repeat\n"
         "end tell",
         "song|shelf|rank / rank"},
        {"tell application \"Jukebox\"\n return 1 + 2\nend tell", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        MentionsApplication jukebox(jukeboxTerms());
        auto& shelf = jukebox.add(jukebox.root(), QStringLiteral("shelf"), {});
        // One song makes the repeat loop run once, so the inner tell is reported once.
        jukebox.add(shelf, QStringLiteral("song"), {{QStringLiteral("rank"), Descriptor::integer(1)}});
        Environment environment;
        environment.add(QStringLiteral("Jukebox"), jukebox);
        // The result is ignored on purpose: this jukebox has no volume or state, and only the
        // terms reported at the start of a block matter.
        runScript(QString::fromUtf8(c.source), environment);
        EXPECT_EQ(jukebox.blocks.join(QStringLiteral(" / ")).replace(u',', u'|').toStdString(),
                  c.expected);
    }
}

// The language itself, without an application.
TEST_F(EvaluatorTest, LanguageValuesAndOperators) {
    // Some results are easy to get wrong. Plain round and "as integer" take halves to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4, unlike Descriptor's own integer reading. An
    // integer sum that overflows becomes a real, and mod keeps the sign of the dividend, so -7 mod
    // 3 is -1. The left operand decides what & builds: text on the left gives text, a number gives
    // a list, and of two records the left one wins for a shared field. Comparing text ignores
    // case, and so do variable names.
    const Case cases[] = {
        {"return 1 + 2 * 3", "7"},
        {"return (1 + 2) * 3", "9"},
        {"return 7 / 2", "3.5"},
        {"return 7 div 2", "3"},
        {"return -7 mod 3", "-1"},
        {"return 2 ^ 3", "8.0"},
        {"return 750 / 1000", "0.75"},
        {"return -(3 - 5)", "2"},
        {"return 9223372036854775807 + 1", "9.22337203685478E+18"},
        {"return round 2.5", "2"},
        {"return round 3.5", "4"},
        {"return round -2.5", "-2"},
        {"return round 2.4 rounding up", "3"},
        {"return round 2.6 rounding down", "2"},
        {"return round -2.6 rounding toward zero", "-2"},
        {"return round 2.5 rounding as taught in school", "3"},
        {"return round (0.755 * 100)", "76"},
        {"return \"a\" & \"b\" & 1", "\"ab1\""},
        {"return {1, 2} & 3", "{1, 2, 3}"},
        {"return 1 & \"x\"", "{1, \"x\"}"},
        {"return 3.0 as text", "\"3.0\""},
        {"return 12 as text", "\"12\""},
        {"return true as text", "\"true\""},
        {"return {1, \"b\", 2.5} as text", "\"1b2.5\""},
        {"return \"42\" as integer", "42"},
        {"return \"4.5\" as number", "4.5"},
        {"return 2.5 as integer", "2"},
        {"return \"abc\" as integer", "error -1700"},
        {"return missing value as text", "error -1700"},
        {"return \"ABC\" is \"abc\"", "true"},
        {"return \"abc\" is not \"abd\"", "true"},
        {"return 1 = 1.0", "true"},
        {"return \"1\" = 1", "false"},
        {"return 2 is greater than 1 and 1 is less than or equal to 1", "true"},
        {"return 3 ≥ 4 or 2 ≠ 2", "false"},
        {"return not 1 = 2", "true"},
        {"return \"hello\" contains \"ell\"", "true"},
        {"return \"hello\" starts with \"he\" and \"hello\" ends with \"lo\"", "true"},
        {"return {1, 2, 3} contains 2", "true"},
        {"return 2 is in {1, 2, 3}", "true"},
        {"return \"b\" comes after \"a\"", "true"},
        {"return \"a\" < 1", "false"},
        {"return {1, 2} < 3", "error -1700"},
        {"return 1 / 0", "error -2701"},
        {"return 5 div 0", "error -2701"},
        {"return item 2 of {\"x\", \"y\", \"z\"}", "\"y\""},
        {"return last item of {\"x\", \"y\", \"z\"}", "\"z\""},
        {"return item -3 of {\"x\", \"y\", \"z\"}", "\"x\""},
        {"return item 4 of {\"x\", \"y\", \"z\"}", "error -1728"},
        {"return count of {1, 2, 3}", "3"},
        {"return count \"héllo\"", "5"},
        {"return {a:1, b:\"two\"}", "{a:1, b:\"two\"}"},
        {"return b of {a:1, b:\"two\"}", "\"two\""},
        {"return c of {a:1, b:\"two\"}", "error -1728"},
        {"return {a:1} & {b:2, a:3}", "{a:1, b:2}"},
        {"return {a:1, b:{c:\"deep\"}} as list", "{1, {c:\"deep\"}}"},
        {"return c of b of {a:1, b:{c:\"deep\"}}", "\"deep\""},
        {"return {a:1} = {A:1.0}", "true"},
        {"return {}", "{}"},
        {"return {{1, 2}, {}}", "{{1, 2}, {}}"},
        {"return linefeed & tab", "\"\n\t\""},
        {"return undefinedThing", "error -2753"},
        {"set X to 5\nreturn x + 1", "6"},
        {"set a to 1\nset b to a\nset a to 2\nreturn {a, b}", "{2, 1}"},
        {"3 + 4", "7"},
        {"return", "missing value"},
        {"(* a (* nested *) comment *) return 1 -- trailing\n# another", "1"},
        {"return 1 + ¬\n 2", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected)) << c.source;
}

TEST_F(EvaluatorTest, ControlFlow) {
    // A stepped loop includes its end value: from 1 to 10 by 3 adds 1, 4, 7 and 10 to 22. Going
    // down from 3, the total grows as 3, 32, 321, which also proves the order. A step of zero and
    // a loop without an exit both end in -2700 instead of hanging. Conditions must be booleans;
    // the number 1 isn't taken as true.
    const Case cases[] = {
        {"if 1 = 1 then return \"yes\"\nreturn \"no\"", "\"yes\""},
        {"if 1 = 2 then return \"yes\"\nreturn \"no\"", "\"no\""},
        {"set x to 5\nif x < 3 then\nreturn \"small\"\nelse if x < 10 then\nreturn "
         "\"medium\"\nelse\nreturn \"large\"\nend if",
         "\"medium\""},
        {"if 1 then return 2", "error -1700"},
        {"set total to 0\nrepeat with n in {1, 2, 3}\nset total to total + n\nend repeat\nreturn "
         "total",
         "6"},
        {"set total to 0\nrepeat with n from 1 to 10 by 3\nset total to total + n\nend "
         "repeat\nreturn total",
         "22"},
        {"set total to 0\nrepeat with n from 3 to 1 by -1\nset total to total * 10 + n\nend "
         "repeat\nreturn total",
         "321"},
        {"repeat with n from 1 to 3 by 0\nend repeat", "error -2700"},
        {"set n to 0\nrepeat while n < 4\nset n to n + 1\nend repeat\nreturn n", "4"},
        {"set n to 0\nrepeat until n = 4\nset n to n + 1\nend repeat\nreturn n", "4"},
        {"set n to 0\nrepeat 5 times\nset n to n + 2\nend repeat\nreturn n", "10"},
        {"set n to 0\nrepeat\nset n to n + 1\nif n = 7 then exit repeat\nend repeat\nreturn n",
         "7"},
        {"repeat with n in {1, 2, 3}\nif n = 2 then return n\nend repeat\nreturn 0", "2"},
        {"repeat\nend repeat", "error -2700"},
        {"set out to {}\nrepeat with row in {{1, 2}, {3}}\nrepeat with cell in row\nset out to "
         "out & cell\nend repeat\nend repeat\nreturn out",
         "{1, 2, 3}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected)) << c.source;
}

TEST_F(EvaluatorTest, ErrorsInsideAndOutsideTry) {
    // Two limits share the number -2700 but behave differently. Nesting values too deeply is an
    // ordinary error that a try can catch, while running out of steps ends the script even inside
    // a try; otherwise a handler could keep an endless script going. Forty doublings take little
    // memory because both halves are the same list, yet comparing two such lists element by
    // element would visit 2^40 leaves. Six doublings make only 64, so those comparisons finish.
    // Assignments made before an error stay in force, and an error raised in a handler goes to the
    // next try outside.
    const Case cases[] = {
        {"try\nerror \"boom\" number 42\nend try\nreturn \"after\"", "\"after\""},
        {"try\nerror \"boom\" number 42\non error message number code\nreturn {message, "
         "code}\nend try",
         "{\"boom\", 42}"},
        {"try\nerror \"boom\"\non error m number n\nreturn n\nend try", "-2700"},
        {"try\nset x to item 9 of {1}\non error m\nreturn m\nend try",
         "\"Can’t get item 9 of {1}.\""},
        // The index as written, not as counted from the end.
        {"try\nset x to item -5 of {1, 2}\non error m\nreturn m\nend try",
         "\"Can’t get item -5 of {1, 2}.\""},
        {"try\nreturn 1 / 0\non error number n\nreturn n\nend try", "-2701"},
        {"set x to 1\ntry\nset x to 2\nerror \"stop\"\nset x to 3\nend try\nreturn x", "2"},
        {"try\ntry\nerror \"inner\" number 7\non error m number n\nerror m & \"!\" number n + "
         "1\nend try\non error m number n\nreturn {m, n}\nend try",
         "{\"inner!\", 8}"},
        {"try\nerror \"x\"\non error\nreturn \"caught\"\nend error", "\"caught\""},
        {"error \"outside\" number 5", "error 5"},
        {"try\nerror number -1743\non error m number n\nreturn {m, n}\nend try", "{\"\", -1743}"},
        {"try\nrepeat\nend repeat\non error\nreturn \"caught\"\nend try", "error -2700"},
        // Values nested without end fail instead of exhausting the stack.
        {"set x to {}\nrepeat 200000 times\nset x to {x}\nend repeat\nreturn 1", "error -2700"},
        {"set r to {a:0}\nrepeat 200000 times\nset r to {a:r} & {b:1}\nend repeat", "error -2700"},
        {"set x to {}\ntry\nrepeat 200000 times\nset x to {x}\nend repeat\non error number "
         "n\nreturn n\nend try",
         "-2700"},
        {"set x to {}\nrepeat 200 times\nset x to {x}\nend repeat\nreturn count of x", "1"},
        // Comparing lists that share their parts counts against the step limit, in a try too.
        {"set x to {1}\nset y to {1}\nrepeat 40 times\nset x to {x, x}\nset y to {y, y}\nend "
         "repeat\nreturn x = y",
         "error -2700"},
        {"set x to {1}\nset y to {1}\nrepeat 40 times\nset x to {x, x}\nset y to {y, y}\nend "
         "repeat\ntry\nreturn {x} contains {y}\non error\nreturn \"caught\"\nend try",
         "error -2700"},
        {"set x to {1}\nset y to {1}\nrepeat 6 times\nset x to {x, x}\nset y to {y, y}\nend "
         "repeat\nreturn {x = y, {x} is in {y}, {x} starts with {y}, x ≠ {y}}",
         "{true, true, true, true}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected)) << c.source;

    // A message shows a value cut short, however large.
    EXPECT_EQ(run(QStringLiteral(
                  "set x to {\"abc\"}\nrepeat 40 times\nset x to {x, x}\nend repeat\ntry\nreturn "
                  "x as integer\non error m\nreturn {m starts with \"Can’t make {{{{\", m contains "
                  "\"… into type \"}\nend try")),
              QStringLiteral("{true, true}"));

    // Outside a try, an error without a message is reported with no message at all, whereas a
    // handler in the script receives it as empty text.
    const Failure outside = failureOf(QStringLiteral("error \"plain\" number 12"), environment);
    EXPECT_EQ(outside, (Failure{12, QStringLiteral("plain")}));
    const Failure numberOnly = failureOf(QStringLiteral("error number 3"), environment);
    EXPECT_EQ(numberOnly, (Failure{3, std::nullopt}));
}

TEST_F(EvaluatorTest, SyntaxErrorsNameTheirLine) {
    const Case cases[] = {
        {"return 1 +", "line 1"},
        {"set x to 1\nif x then\nreturn 2", "line 3"},
        {"set x to 1\n\nreturn \"open", "line 3"},
        {"tell application \"Jukebox\"\nget volume\nend repeat", "line 3"},
        {"set to 3", "line 1"},
        {"return {1, 2", "line 1"},
        {"return \"bad \\q escape\"", "line 1"},
        {"return 1\nend", "line 2"},
        {"try\nreturn 1\non error\nreturn 2", "line 4"},
        {"return 1 $ 2", "line 1"},
        // Only ASCII digits make numbers.
        {"return 1\u0663", "line 1"},
        {"return \uff13 + \uff14", "line 1"},
        {"set x to 2\nreturn \u0662", "line 2"},
        {"return 1.\u0665", "line 1"},
    };
    for (const Case& c : cases) {
        // Compiling alone must already find the error. The same source is then run, to check that
        // the failure reaches the caller with the syntax number and a message naming the line.
        const CompiledScript script(QString::fromUtf8(c.source), environment);
        ASSERT_TRUE(script.syntaxError()) << c.source;
        const Failure f = failureOf(QString::fromUtf8(c.source), environment);
        EXPECT_EQ(f.number, errors::syntax) << c.source;
        EXPECT_TRUE(f.message && f.message->contains(QString::fromUtf8(c.expected)))
            << c.source << " -> " << f.message.value_or(QString()).toStdString();
    }
    // Deep nesting is a syntax error, not a stack overflow.
    EXPECT_EQ(run(QStringLiteral("return ") + QString(5000, QLatin1Char('(')) +
                  QStringLiteral("1") + QString(5000, QLatin1Char(')'))),
              QStringLiteral("error -2741"));
    // So is an operator chain that would build as deep a tree, of any operator.
    for (const char* link :
         {" + 1", " & \"a\"", " or true", " and true", " = 1", " as text", " exists", " * 1"}) {
        // Each operator wraps what was parsed before it, so 50000 links would make a tree about
        // 50000 levels deep although the text has no parentheses. Limiting only the nesting of
        // parentheses would miss this.
        QString chain = QStringLiteral("return 1");
        for (int i = 0; i < 50000; ++i)
            chain += QString::fromUtf8(link);
        EXPECT_EQ(run(chain), QStringLiteral("error -2741")) << link;
    }
    // A chain of moderate length has to stay legal: 1 plus 150 ones is 151.
    EXPECT_EQ(run(QStringLiteral("return 1") + QString(" + 1").repeated(150)),
              QStringLiteral("151"));
    // Parentheses that each hold a chain parse, but descend deeper than the evaluator goes.
    QString nested = QStringLiteral("1");
    // Built from the inside out: level 90 adds 15 links and level 1 adds 193. The inner expression
    // is the leftmost operand of each chain, so the depths add up to 9360 additions, though no
    // single chain is longer than 193.
    for (int level = 90; level >= 1; --level)
        nested = QStringLiteral("(") + nested + QString(" + 1").repeated(195 - 2 * level) +
                 QStringLiteral(")");
    const QString source = QStringLiteral("return ") + nested;
    // The source must compile, so that the error below is known to come from the evaluator's own
    // depth limit, -2700, and not from the parser, -2741.
    EXPECT_FALSE(CompiledScript(source, environment).syntaxError());
    EXPECT_EQ(run(source), QStringLiteral("error -2700"));
}

// The application's object model, through its terminology.
TEST_F(EvaluatorTest, ApplicationReferences) {
    // The order of the cases matters, since they share one jukebox: volume must be read as 40
    // before the later cases set it to 55 and then 0.75. A filter that matches nothing gives a
    // count of 0 for "songs", but error -1728 when "first song" asks for one. With ranks 3, 2 and
    // 1, "rank > 1 and name is not Blue" leaves only Green. A constant isn't equal to text of the
    // same spelling until it is converted.
    const Case cases[] = {
        {"get volume", "40"},
        {"return volume + 2", "42"},
        {"return state", "idle"},
        {"return state as text", "\"idle\""},
        {"return state is idle", "true"},
        {"return state is \"idle\"", "false"},
        {"return name of current song", "\"Green\""},
        {"set s to current song\nreturn {name of s, rank of s}", "{\"Green\", 2}"},
        {"return name of song 3 of shelf \"Jazz\"", "\"Red\""},
        {"return name of last song of shelf 1", "\"Red\""},
        {"return name of song -1 of first shelf", "\"Red\""},
        {"return count of songs of shelf \"Jazz\"", "3"},
        {"return count of every song of shelf \"Empty\"", "0"},
        {"return name of (first song of shelf 1 whose rank is 1)", "\"Red\""},
        {"return name of first song of shelf 1 whose persistent ID is (\"ID\" & 1 as text)",
         "\"Blue\""},
        {"return count of (songs of shelf 1 whose rank > 1 and name is not \"Blue\")", "1"},
        {"return count of (songs of shelf 1 whose name contains \"e\")", "3"},
        {"return count of (songs of shelf 1 whose not (name starts with \"B\"))", "2"},
        {"return count of (songs of shelf 1 whose 2 < rank)", "1"},
        {"return first song of shelf 1 whose rank is 9", "error -1728"},
        {"return name of shelf \"Nope\"", "error -1728"},
        {"return exists shelf \"Jazz\"", "true"},
        {"return exists shelf \"Nope\"", "false"},
        {"return shelf \"Jazz\" exists", "true"},
        {"return not (exists song 4 of shelf 1)", "true"},
        {"set volume to 55\nreturn volume", "55"},
        {"set volume to (750 / 1000)\nreturn volume", "0.75"},
        {"spin\nstop spinning", "missing value"},
        {"return spin", "missing value"},
        {"return bogus", "error -2753"},
        {"return {name:\"x\", rank:2}", "{name:\"x\", rank:2}"},
        {"return name of {name:\"x\"}", "\"x\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tell(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected)) << c.source;
    // Checks that the last assignment reached the application's object as a real, and not just a
    // variable in the script.
    EXPECT_EQ(jukebox.root().properties.value(QStringLiteral("volume")), Descriptor::real(0.75));
}

TEST_F(EvaluatorTest, CommandsAndTheirDirectObjects) {
    // The log names the object each command got, so a reference must be resolved first: song 2 of
    // the shelf appears as Green and shelf 1 as Jazz. A bare spin directly under the application
    // is logged without an object.
    EXPECT_EQ(tell(QStringLiteral("spin song 2 of shelf \"Jazz\"\nspin shelf 1\nspin 3\nspin")),
              QStringLiteral("missing value"));
    EXPECT_EQ(jukebox.calls,
              (QStringList{QStringLiteral("spin song Green"), QStringLiteral("spin shelf Jazz"),
                           QStringLiteral("spin 3"), QStringLiteral("spin")}));
    // Without clearing, the four earlier calls would still be in the log compared below.
    jukebox.calls.clear();
    // `tell <reference>` makes the reference the default direct object.
    EXPECT_EQ(tell(QStringLiteral("tell current song\nspin\nreturn name\nend tell")),
              QStringLiteral("\"Green\""));
    EXPECT_EQ(jukebox.calls, QStringList{QStringLiteral("spin song Green")});
}

TEST_F(EvaluatorTest, MakeDeleteDuplicate) {
    // The list asks for ID3 before ID1, so the expected order Red, Blue shows that songs are added
    // as requested and not in shelf order. The unknown ID fails inside its own try, so the loop
    // goes on to the next one. Deleting the songs first keeps a second run from appending to the
    // first, and duplicate leaves the originals in Jazz, where that run finds them again.
    const QString body = QStringLiteral(
        "if not (exists shelf \"Mine\") then make new shelf with properties {name:\"Mine\"}\n"
        "set mine to shelf \"Mine\"\n"
        "delete every song of mine\n"
        "repeat with wanted in {\"ID3\", \"missing\", \"ID1\"}\n"
        " try\n"
        "  duplicate (first song of shelf \"Jazz\" whose persistent ID is (wanted as text)) to "
        "mine\n"
        " end try\n"
        "end repeat\n"
        "set out to {}\n"
        "repeat with s in every song of mine\n"
        " set out to out & (name of s)\n"
        "end repeat\n"
        "return out");
    EXPECT_EQ(tell(body), QStringLiteral("{\"Red\", \"Blue\"}"));
    // A second run reuses the shelf and refills it.
    EXPECT_EQ(tell(body), QStringLiteral("{\"Red\", \"Blue\"}"));
    // The log covers both runs, so a single entry means that the second one found the existing
    // shelf.
    EXPECT_EQ(jukebox.calls.count(QStringLiteral("make shelf")), 1);
    // The three shelves are Jazz, Empty and Mine. The two cases after this pass a number where an
    // object or a record is needed, and each has its own error number.
    EXPECT_EQ(tell(QStringLiteral("return count of shelves")), QStringLiteral("3"));
    EXPECT_EQ(tell(QStringLiteral("delete 3")), QStringLiteral("error -1708"));
    EXPECT_EQ(tell(QStringLiteral("make new shelf with properties 4")),
              QStringLiteral("error -1700"));
}

TEST_F(EvaluatorTest, NestedTellsAndUnknownApplications) {
    // Names resolve against the innermost application. The nested tell counts 0 shelves in Other,
    // and once it ends the same phrase gives 2 in Jukebox again. A reference kept in a variable
    // outlives its tell block, but reading its name takes another one, where "name" is a term.
    // Outside any tell, volume is just an undefined variable, hence -2753.
    const Case cases[] = {
        {"tell application \"Jukebox\" to get volume", "40"},
        {"tell application \"jukebox\" to get volume", "40"},
        {"tell application \"Jukebox\" to tell shelf \"Jazz\" to get name of song 1", "\"Blue\""},
        {"tell application \"Jukebox\"\nset v to volume\ntell application \"Other\"\nset w to "
         "count of shelves\nend tell\nreturn {v, w, count of shelves}\nend tell",
         "{40, 0, 2}"},
        {"tell application \"Jukebox\"\ntell shelf \"Jazz\"\nreturn name of song 2\nend "
         "tell\nend tell",
         "\"Green\""},
        {"tell application \"Nowhere\" to return 1", "error -1728"},
        {"tell application \"Jukebox\"\nset s to current song\nend tell\ntell application "
         "\"Jukebox\" to return name of s",
         "\"Green\""},
        {"return volume", "error -2753"},
        {"tell application \"Jukebox\"\ntry\nget name of shelf \"Nope\"\non error m number "
         "n\nreturn n\nend try\nend tell",
         "-1728"},
        {"tell 5 to return 1", "error -1708"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected)) << c.source;
}

TEST_F(EvaluatorTest, ScriptsRunRepeatedlyWithFreshVariables) {
    // The source is compiled once and executed three times. Reading seen before it is set fails as
    // an undefined variable, so the handler sets it from volume and returns 40.
    const CompiledScript script(
        QStringLiteral("tell application \"Jukebox\"\ntry\nreturn seen\non error\nset seen to "
                       "volume\nreturn seen\nend try\nend tell"),
        environment);
    for (int i = 0; i < 3; ++i) {
        const auto outcome = script.execute(environment);
        // Execution gives either a value or a failure. Asserting the kind first stops the test
        // with a clear message, where std::get on the wrong one would throw.
        ASSERT_TRUE(std::holds_alternative<Descriptor>(outcome));
        EXPECT_EQ(std::get<Descriptor>(outcome), Descriptor::integer(40));
    }
}

} // namespace
} // namespace kelo::script::testing
