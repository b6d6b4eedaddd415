#include "app/shell/command_line.h"
#include "app/shell/library_wait.h"
#include "support/manual_clock.h"

#include <QObject>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace kelo::testing {
namespace {

TEST(CommandLine, ValuesAreTheArgumentAfterTheFirstOccurrence) {
    struct Case {
        QStringList arguments;
        const char* option;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {{"--snapshot", "out.png"}, "--snapshot", "out.png"},
        {{"--snapshot"}, "--snapshot", std::nullopt},
        {{}, "--snapshot", std::nullopt},
        {{"--shell", "black", "--shell", "platinum"}, "--shell", "black"},
        {{"--SHELL", "black"}, "--shell", std::nullopt},
        {{"--shell=black"}, "--shell", std::nullopt},
        {{"--nav", "--locked"}, "--nav", "--locked"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine(c.arguments).value(c.option), c.expected)
            << c.arguments.join(' ').toStdString();
}

TEST(CommandLine, HeadlessWhenSnapshotOrSelfTestIsPresent) {
    const std::pair<QStringList, bool> cases[] = {
        {{}, true},
        {{"--unlocked", "--nav", "music"}, true},
        {{"--selftest-music"}, false},
        {{"--snapshot"}, false},
        {{"--nav", "--snapshot"}, false},
        {{"--Selftest-music"}, true},
        {{"--selftest-music=1"}, true},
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

TEST(LibraryWait, PausesOnlyWhileLoadingAndNeverPastItsChecks) {
    struct Case {
        int checks;
        std::chrono::milliseconds loadingFor; // how long the reading takes
        std::chrono::milliseconds expectedDone;
    };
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
        waitForLibrary([&] { return loading; }, 80, clock, &context,
                       [&] {
                           ++calls;
                           done = clock.now() - start;
                       },
                       &library, &QObject::objectNameChanged);
        for (auto at : c.announced) {
            clock.advance(at - (clock.now() - start));
            library.setObjectName(QString::number(at.count()));
        }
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
        waitForLibrary([] { return true; }, 60, clock, &context, [&] { done = true; });
    }
    clock.advance(30s);
    EXPECT_FALSE(done);
}

} // namespace
} // namespace kelo::testing
