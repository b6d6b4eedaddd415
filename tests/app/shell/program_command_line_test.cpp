// Both programs' command lines as a user meets them: the real kelo and kelo-music, with no
// display, no session bus, no sound server and no XDG_RUNTIME_DIR.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelo::testing {
namespace {

// Collects what one run of a program left behind. The initial status of -1 stands until the
// program has finished and run() puts -2 there for a crash, so neither a timeout nor a crash can
// pass for the 0, 1 or 2 that the tests expect.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Runs the real programs in a throwaway home. GoogleTest builds a new fixture object for each
// test, so pictures and settings written in one test are gone in the next, while the runs within
// one test share them.
class ProgramCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // The music folder exists but stays empty, which is why the self-test row expects a ready
        // library with 0 songs rather than a failed one.
        QDir(home_.path()).mkpath("music");
    }

    QString path(const QString& name) const { return home_.filePath(name); }

    // Starts one program, waits for it and returns its status and both output streams. Any name
    // other than "kelo" selects the binary in KELO_MUSIC_BIN.
    Outcome run(const QString& program, const QStringList& arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child starts from the environment of the test run, so whatever could change its
        // answer has to go. A display would let plain kelo open a window, KELO_PLAYER could change
        // the player named in the error line, and QT_LOGGING_RULES could alter a standard error
        // that is compared as a whole.
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
              "XDG_RUNTIME_DIR", "PULSE_SERVER", "KELO_PLAYER", "QT_LOGGING_RULES"})
            environment.remove(name);
        // These point settings, cache and data into the temporary home, so that a run neither
        // reads nor changes those of the user. AUsageErrorDoesNothingElse relies on this when it
        // looks for config/kelo/defaults.json.
        environment.insert("XDG_CONFIG_HOME", path("config"));
        environment.insert("XDG_CACHE_HOME", path("cache"));
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("KELO_LIBRARY", path("music"));
        QProcess process;
        process.setProcessEnvironment(environment);
        // Relative picture names such as plain.png land in the temporary home, where digest() and
        // the existence checks look for them.
        process.setWorkingDirectory(home_.path());
        process.start(qEnvironmentVariable(program == "kelo" ? "KELO_BIN" : "KELO_MUSIC_BIN"),
                      arguments);
        Outcome result;
        // A program that hangs is killed after a minute and then waited for, so that it has ended
        // before the QProcess goes. The result returned keeps status -1 and empty outputs.
        if (!process.waitForFinished(60'000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        // The exit code means something only after a normal exit, so a crash is given a value of
        // its own.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    // Hashes a file in the temporary home so that two pictures can be compared by content. A file
    // that cannot be opened gives an empty array, which a real SHA-256 digest of 32 bytes never
    // is.
    QByteArray digest(const QString& name) const {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    QTemporaryDir home_;
};

// Each command line with the status, the whole standard output (or, ending in "...", how it
// begins) and the whole standard error.
TEST_F(ProgramCommandLine, StatusesAndOutputs) {
    struct Case {
        const char* program;
        QStringList arguments;
        int status;
        QString out;
        QString err;
    };
    const QString tryKelo = "Try 'kelo --help'.\n";
    const QString tryMusic = "Try 'kelo-music --help'.\n";
    const QString version = QStringLiteral(KELO_VERSION);
    // The rows run in this order in one home, so whatever one run writes is there for the next. A
    // status of 2 goes with a command line that cannot be carried out, including plain kelo
    // without a display, and 1 with a player that fails once started.
    const Case cases[] = {
        {"kelo", {"--help"}, 0, "Usage: kelo [options]\n...", ""},
        {"kelo", {"-h"}, 0, "Usage: kelo [options]\n...", ""},
        {"kelo", {"--version"}, 0, "kelo " + version + "\n", ""},
        {"kelo", {"-v"}, 0, "kelo " + version + "\n", ""},
        {"kelo", {"--bogus"}, 2, "", "kelo: unknown option '--bogus'\n" + tryKelo},
        {"kelo", {"--snapshot", "never.png", "-x"}, 2, "", "kelo: unknown option '-x'\n" + tryKelo},
        {"kelo", {"--snapshot"}, 2, "", "kelo: missing value after '--snapshot'\n" + tryKelo},
        {"kelo",
         {"--selftest-music=1"},
         2,
         "",
         "kelo: unexpected value after '--selftest-music'\n" + tryKelo},
        {"kelo", {"song.mp3"}, 2, "", "kelo: unexpected argument 'song.mp3'\n" + tryKelo},
        {"kelo",
         {},
         2,
         "",
         "kelo: no display server to show the device on; kelo --snapshot PATH draws it into a "
         "PNG file and kelo --selftest-music checks the library and the player without one\n"},
        {"kelo", {"--snapshot", "plain.png"}, 0, "wrote plain.png\n", ""},
        // The steps click as a tap would; a run without a window makes no sound and says nothing
        // of the missing sound server.
        {"kelo", {"--snapshot", "steps.png", "--nav", "more,settings"}, 0, "wrote steps.png\n", ""},
        {"kelo", {"--snapshot=equals.png", "--nav=more"}, 0, "wrote equals.png\n", ""},
        {"kelo", {"-platform", "offscreen", "--snapshot", "qt.png"}, 0, "wrote qt.png\n", ""},
        {"kelo",
         {"--snapshot", "purple.png", "--accent", "purple"},
         0,
         "wrote purple.png\n",
         "kelo: unknown accent 'purple' (orange, magenta, blue, green or red); using orange\n"},
        {"kelo",
         {"--snapshot", "Black.png", "--shell", "Black"},
         0,
         "wrote Black.png\n",
         "kelo: unknown shell 'Black' (platinum or black); using platinum\n"},
        // Its own lines only: why there is no music line, and nothing of Qt's.
        {"kelo",
         {"--selftest-music"},
         0,
         "library: ready songs: 0 playlists: 0 artists: 0 albums: 0 genres: 0\n",
         QString::fromUtf8("kelo: no music line: org.mpris.MediaPlayer2.kelo is not running (error "
                           "-600: Music isn’t running.)\n")},
        {"kelo-music", {"--help"}, 0, "Usage: kelo-music [options]\n...", ""},
        {"kelo-music", {"-h"}, 0, "Usage: kelo-music [options]\n...", ""},
        {"kelo-music", {"--version"}, 0, "kelo-music " + version + "\n", ""},
        {"kelo-music", {"-v"}, 0, "kelo-music " + version + "\n", ""},
        {"kelo-music", {"--bogus"}, 2, "", "kelo-music: unknown option '--bogus'\n" + tryMusic},
        {"kelo-music",
         {"--snapshot", "x.png"},
         2,
         "",
         "kelo-music: unknown option '--snapshot'\n" + tryMusic},
        {"kelo-music", {"x.mp3"}, 2, "", "kelo-music: unexpected argument 'x.mp3'\n" + tryMusic},
        // Without a bus the player cannot run, and says so.
        {"kelo-music", {}, 1, "", "kelo-music: cannot connect to the D-Bus session bus: ..."},
    };
    // With an expected "Usage: kelo [options]\n...", the last three characters are cut off and the
    // output has to begin with the rest. An expected text without the dots has to match in full,
    // so "" demands that nothing was printed.
    const auto matches = [](const QString& actual, const QString& expected) {
        if (expected.endsWith("...")) return actual.startsWith(expected.chopped(3));
        return actual == expected;
    };
    for (const Case& c : cases) {
        // Names the command line in each failure message, since the checks below are the same
        // source lines for all rows.
        SCOPED_TRACE((QString::fromLatin1(c.program) + ' ' + c.arguments.join(' ')).toStdString());
        const Outcome result = run(QString::fromLatin1(c.program), c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(matches(result.out, c.out)) << result.out.toStdString();
        EXPECT_TRUE(matches(result.err, c.err)) << result.err.toStdString();
    }
    // An accent or shell that falls back draws what the default draws.
    EXPECT_FALSE(digest("plain.png").isEmpty());
    // Two missing pictures would also compare equal, both as empty arrays. The check above that
    // plain.png has a digest is what gives these two comparisons their meaning.
    EXPECT_EQ(digest("purple.png"), digest("plain.png"));
    EXPECT_EQ(digest("Black.png"), digest("plain.png"));
}

// A usage error does nothing else: no picture, no settings written.
TEST_F(ProgramCommandLine, AUsageErrorDoesNothingElse) {
    // The error stands first in one command line and last in the other, where --nav has no value.
    // In the second, --snapshot and --shell are complete and valid before the error is reached, so
    // options carried out while still being parsed would leave a picture or a settings file.
    for (const QStringList& arguments :
         {QStringList{"--bogus", "--snapshot", "never.png", "--shell", "black"},
          QStringList{"--snapshot", "never.png", "--shell", "black", "--nav"}}) {
        const Outcome result = run("kelo", arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_FALSE(QFile::exists(path("never.png")));
        EXPECT_FALSE(QFile::exists(path("config/kelo/defaults.json")));
    }
}

// The help is the same whether or not a display and a bus are there, and needs neither.
TEST_F(ProgramCommandLine, HelpNeedsNoDisplayAndNamesTheEnvironment) {
    // run() has removed the display and the bus from the environment, so getting this text at all
    // shows that the help needs neither.
    const Outcome kelo = run("kelo", {"--help"});
    for (const char* name : {"KELO_LIBRARY", "KELO_PLAYER", "KELO_MUSIC_BIN", "KELO_MUSIC_SINK"})
        EXPECT_TRUE(kelo.out.contains(QLatin1String(name))) << name;
    const Outcome music = run("kelo-music", {"--help"});
    EXPECT_TRUE(music.out.contains("KELO_MUSIC_SINK"));
    EXPECT_TRUE(music.out.contains("Exit status:"));
}

} // namespace
} // namespace kelo::testing
