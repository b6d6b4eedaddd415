/*
 * Supplies what kelo-music says about itself and hands its arguments to cli::parse() together with
 * those facts. main() parses before an application object exists, so options that Qt would take
 * for itself are still in the list.
 */
#include "music/music_command_line.h"

#include <QCommandLineOption>

namespace kelo {

const cli::ProgramFacts& musicProgramFacts() {
    // Built once, on the first call, and shared by reference afterwards. The texts for exit codes
    // 0 and 1 and for the environment variable describe what main() does, so a change there must
    // be made here too.
    static const cli::ProgramFacts facts{
        QStringLiteral("kelo-music"),
        QStringLiteral(KELO_VERSION),
        QStringLiteral("[options]"),
        QStringLiteral("The music player that Kelo HD starts when it needs one: it plays local "
                       "files and playlists with GStreamer and is driven over D-Bus as the "
                       "MPRIS2 player org.mpris.MediaPlayer2.kelo, on the session bus. It has no "
                       "window; it runs until a client asks it to quit or it is sent SIGTERM."),
        {
            {QStringLiteral("KELO_MUSIC_SINK"),
             QStringLiteral("the GStreamer sink to play into, a launch description such as "
                            "\"fakesink sync=true\" (default: the default audio output)")},
        },
        {
            {QStringLiteral("0"),
             QStringLiteral("asked to quit, or another kelo-music plays already")},
            {QStringLiteral("1"),
             QStringLiteral("no session bus, no usable sink, or the player's name could not be "
                            "owned")},
            {QStringLiteral("2"), QStringLiteral("a usage error")},
        },
        {},
    };
    return facts;
}

cli::Parsed parseMusicCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's one option for a program without a window, which the application object takes.
    QCommandLineOption debugger(QStringLiteral("qmljsdebugger"), QString(),
                                QStringLiteral("value"));
    // Declared so that the parser knows an argument such as --qmljsdebugger=port:1234, but kept
    // out of the help text; its value is not read here.
    debugger.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(debugger);
    return cli::parse(parser, arguments, musicProgramFacts());
}

} // namespace kelo
