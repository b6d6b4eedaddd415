/*
 * Checks how arguments become values, requests and warnings, and how the wait for the library
 * ends. The parsing tests run tables of argument lists, either through a CommandLine built from
 * the bare arguments or through parse(), which takes the program name first. The wait tests run on
 * a manual clock: waitForLibrary() asks at fixed steps whether loading goes on, and calls its
 * continuation when it is over or the checks are used up. An optional signal can end the wait
 * sooner, and a destroyed context ends it without a call.
 */
#include "app/shell/command_line.h"
#include "app/shell/library_wait.h"
#include "app/shell/navigation_steps.h"
#include "support/manual_clock.h"

#include <QObject>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace kelo::testing {
namespace {

TEST(CommandLine, ValuesAreTheFirstOccurrencesValue) {
    struct Case {
        QStringList arguments;
        const char* option;
        std::optional<QString> expected;
    };
    // An option takes the next argument even when that looks like an option, so --nav gets
    // "--locked". An empty argument is a value; a missing one gives nullopt, as does a flag.
    // Capitals matter, and of two --shell values the first wins.
    const Case cases[] = {
        {{"--snapshot", "out.png"}, "--snapshot", "out.png"},
        {{"--snapshot=out.png"}, "--snapshot", "out.png"},
        {{"--snapshot"}, "--snapshot", std::nullopt},
        {{}, "--snapshot", std::nullopt},
        {{"--shell", "black", "--shell", "platinum"}, "--shell", "black"},
        {{"--SHELL", "black"}, "--shell", std::nullopt},
        {{"--shell=black"}, "--shell", "black"},
        {{"--nav", "--locked"}, "--nav", "--locked"},
        {{"--accent", ""}, "--accent", ""},
        {{"-platform", "offscreen", "--accent", "red"}, "--accent", "red"},
        {{"-platform", "offscreen"}, "-platform", "offscreen"},
        {{"--locked"}, "--locked", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine(c.arguments).value(c.option), c.expected)
            << c.arguments.join(' ').toStdString();
}

TEST(CommandLine, HeadlessWhenSnapshotOrSelfTestIsPresent) {
    // The flag is true for an interactive run. Where --snapshot or --selftest-music follows --nav
    // or -style it is that option's value, so the run stays interactive.
    const std::pair<QStringList, bool> cases[] = {
        {{}, true},
        {{"--unlocked", "--nav", "music"}, true},
        {{"--selftest-music"}, false},
        {{"--snapshot", "x.png"}, false},
        {{"--snapshot=x.png"}, false},
        {{"--nav", "--snapshot"}, true},
        {{"--Selftest-music"}, true},
        {{"-style", "--selftest-music"}, true},
    };
    for (const auto& [arguments, interactive] : cases)
        EXPECT_EQ(CommandLine(arguments).isInteractive(), interactive)
            << arguments.join(' ').toStdString();
}

TEST(CommandLine, NavigationStepsDropEmptyPieces) {
    EXPECT_EQ(CommandLine({"--nav", "music,,tab:songs,"}).navigationSteps(),
              (QStringList{"music", "tab:songs"}));
    EXPECT_EQ(CommandLine({"--nav", ",,"}).navigationSteps(), QStringList{});
    EXPECT_EQ(CommandLine({"--nav"}).navigationSteps(), QStringList{});
}

// What a parse asks for before anything runs, and the one line of each usage error.
TEST(CommandLine, HelpVersionAndUsageErrorsEndTheRunFirst) {
    using Request = cli::Parsed::Request;
    struct Case {
        QStringList arguments;
        Request request;
        const char* text; // the whole text for errors and the version; a part of the help
    };
    // An unknown option wins over --help, and several are gathered in one line with the plural.
    // Options of Qt such as -platform and -reverse pass. After "--" everything is positional, so
    // "--snapshot" there is an unexpected argument and not an option without its value.
    const Case cases[] = {
        {{}, Request::run, ""},
        {{"--help"}, Request::help, "Usage: kelo [options]\n"},
        {{"-h"}, Request::help, "  --accent <colour>"},
        {{"--locked", "-h"}, Request::help, "  KELO_MUSIC_SINK"},
        {{"--version"}, Request::version, "kelo " KELO_VERSION "\n"},
        {{"-v"}, Request::version, "kelo " KELO_VERSION "\n"},
        {{"--bogus"}, Request::usageError, "kelo: unknown option '--bogus'\nTry 'kelo --help'.\n"},
        {{"--bogus=1"},
         Request::usageError,
         "kelo: unknown option '--bogus'\nTry 'kelo --help'.\n"},
        {{"-bogus", "--help"},
         Request::usageError,
         "kelo: unknown option '-bogus'\nTry 'kelo --help'.\n"},
        {{"--a", "-b"},
         Request::usageError,
         "kelo: unknown options '--a', '-b'\nTry 'kelo --help'.\n"},
        {{"--snapshot"},
         Request::usageError,
         "kelo: missing value after '--snapshot'\nTry 'kelo --help'.\n"},
        {{"--locked=yes"},
         Request::usageError,
         "kelo: unexpected value after '--locked'\nTry 'kelo --help'.\n"},
        {{"song.mp3"},
         Request::usageError,
         "kelo: unexpected argument 'song.mp3'\nTry 'kelo --help'.\n"},
        {{"-platform", "xcb", "-style=fusion", "-reverse"}, Request::run, ""},
        {{"--", "--snapshot"},
         Request::usageError,
         "kelo: unexpected argument '--snapshot'\nTry 'kelo --help'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const cli::Parsed parsed = CommandLine::parse(QStringList{"kelo"} + c.arguments).outcome;
        EXPECT_EQ(parsed.request, c.request);
        if (c.request == Request::help)
            EXPECT_TRUE(parsed.text.contains(QString::fromUtf8(c.text)))
                << parsed.text.toStdString();
        else
            EXPECT_EQ(parsed.text, QString::fromUtf8(c.text));
    }
}

// The help names every option with its values, every variable and every exit status.
TEST(CommandLine, HelpNamesEverythingTheProgramReads) {
    const QString help = CommandLine::parse({"kelo", "--help"}).outcome.text;
    // Lines are wrapped, so words are looked for in the text on one line.
    const QString words = help.simplified();
    for (const char* part :
         {"--snapshot <path>", "--selftest-music", "--shell <colour>", "platinum or black",
          "--accent <colour>", "orange, magenta, blue, green or red", "--locked", "--demo-track",
          "--unlocked", "--nav <steps>", "tab:genres", "-h, --help", "-v, --version",
          "KELO_LIBRARY", "KELO_PLAYER", "KELO_MUSIC_BIN", "KELO_MUSIC_SINK",
          "Exit status:", "-platform"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(part))) << part;
    // Each status has to start its own line, indented by two spaces, so a digit elsewhere in the
    // text does not count.
    for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  "})
        EXPECT_TRUE(help.contains(QString::fromUtf8(status))) << status;
    for (const QString& line : help.split(u'\n'))
        EXPECT_LT(line.size(), 80) << line.toStdString();
    EXPECT_FALSE(help.contains(QLatin1String("-reverse")));
}

// Values the snapshot lets fall back keep doing so, with one warning line each.
TEST(CommandLine, FallbacksAreWarnedOncePerValue) {
    struct Case {
        QStringList arguments;
        QStringList warnings;
    };
    // The step list is taken from the code under test, so a new step does not break the expected
    // text.
    const QString steps = NavigationSteps::names().join(QStringLiteral(", "));
    // Empty pieces are skipped without a warning, while each bad step gets its own line, in order.
    // "Black" fails on its capital. A usage error such as --bogus suppresses the warnings, so the
    // bad accent beside it is not mentioned.
    const Case cases[] = {
        {{"--snapshot", "x.png", "--shell", "black", "--accent", "blue", "--nav",
          "music,tab:songs"},
         {}},
        {{"--snapshot", "x.png", "--accent", "purple"},
         {"kelo: unknown accent 'purple' (orange, magenta, blue, green or red); using orange"}},
        {{"--shell", "Black"}, {"kelo: unknown shell 'Black' (platinum or black); using platinum"}},
        {{"--nav", "music,,bogus,tab:nope"},
         {"kelo: unknown navigation step 'bogus' (" + steps + "); skipping it",
          "kelo: unknown navigation step 'tab:nope' (" + steps + "); skipping it"}},
        {{"--bogus", "--accent", "purple"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine::parse(QStringList{"kelo"} + c.arguments).warnings, c.warnings)
            << c.arguments.join(' ').toStdString();
}

TEST(LibraryWait, PausesOnlyWhileLoadingAndNeverPastItsChecks) {
    struct Case {
        int checks;
        std::chrono::milliseconds loadingFor; // how long the reading takes
        std::chrono::milliseconds expectedDone;
    };
    // Checks come every 250 ms, so the end is seen at the next multiple: 1100 ms of loading is
    // noticed at 1250 ms. The number of checks sets the limit: 60 give 15000 ms and 80 give 20000
    // ms. A library that is already read costs no wait.
    const Case cases[] = {
        {60, 0ms, 0ms},         {60, 1000ms, 1000ms},   {60, 1100ms, 1250ms},
        {60, 60000ms, 15000ms}, {80, 60000ms, 20000ms}, {80, 19999ms, 20000ms},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        QObject context;
        const auto start = clock.now();
        std::optional<std::chrono::steady_clock::duration> done;
        waitForLibrary([&] { return clock.now() - start < c.loadingFor; }, c.checks, clock,
                       &context, [&] { done = clock.now() - start; });
        clock.advance(30s);
        ASSERT_TRUE(done) << c.checks << " " << c.loadingFor.count();
        EXPECT_EQ(*done, c.expectedDone) << c.checks << " " << c.loadingFor.count();
        EXPECT_EQ(clock.pendingCount(), 0U);
    }
}

// The reading's own announcement ends the wait at once; announcements while it still loads and
// after the wait changed nothing, and the checks still bound a reading that never announces.
TEST(LibraryWait, EndsWhenTheReadingAnnouncesItsEnd) {
    struct Case {
        std::chrono::milliseconds loadingFor; // when the reading ends and says so; 0: never says
        std::vector<std::chrono::milliseconds> announced; // announcements while loading
        std::chrono::milliseconds expectedDone;
    };
    // 100 ms and 1100 ms fall between two checks, so ending exactly then can only come from the
    // signal. In the last row the announcement at 1000 ms comes while still loading and uses up no
    // check: the limit stays 80 times 250 ms, or 20000 ms.
    const Case cases[] = {
        {0ms, {}, 0ms},
        {100ms, {}, 100ms},
        {1100ms, {300ms, 600ms}, 1100ms},
        {30000ms, {1000ms}, 20000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadingFor.count());
        ManualClock clock;
        QObject context, library;
        bool loading = c.loadingFor > 0ms;
        int calls = 0;
        std::optional<std::chrono::steady_clock::duration> done;
        const auto start = clock.now();
        // objectNameChanged serves as the announcement, as any QObject has it. Qt emits it only
        // when the name really changes, so each name set below has to differ from the one before.
        waitForLibrary([&] { return loading; }, 80, clock, &context,
                       [&] {
                           ++calls;
                           done = clock.now() - start;
                       },
                       &library, &QObject::objectNameChanged);
        for (auto at : c.announced) {
            // Table times count from the start, but advance() takes a step, so the time already
            // passed is taken off: 600 ms after 300 ms is a step of 300 ms.
            clock.advance(at - (clock.now() - start));
            library.setObjectName(QString::number(at.count()));
        }
        // The 30000 ms row lies past the 20 s limit, so it stays loading and has to be ended by
        // the checks.
        if (c.loadingFor > 0ms && c.loadingFor < 20000ms) {
            clock.advance(c.loadingFor - (clock.now() - start));
            loading = false;
            library.setObjectName(QStringLiteral("read"));
        }
        clock.advance(30s);
        library.setObjectName(QStringLiteral("read again"));
        ASSERT_TRUE(done);
        EXPECT_EQ(*done, c.expectedDone);
        EXPECT_EQ(calls, 1);
    }
}

TEST(LibraryWait, StopsWhenItsContextIsGone) {
    ManualClock clock;
    bool done = false;
    {
        QObject context;
        // The context dies at the end of this block with the wait still open. 30 s is twice the 15
        // s that 60 checks take, so a wait that lived on would have called back.
        waitForLibrary([] { return true; }, 60, clock, &context, [&] { done = true; });
    }
    clock.advance(30s);
    EXPECT_FALSE(done);
}

} // namespace
} // namespace kelo::testing
