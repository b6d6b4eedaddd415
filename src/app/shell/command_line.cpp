/*
 * Turns the argument list into a set of given options and a hash of their values, both keyed with
 * the leading dashes. The option tables drive the work twice: addOptions() registers them with
 * Qt's parser, and parse() then walks kelo's own table again to copy out what was found. The
 * parser is local to parse(), so the later queries read the copies alone. Values that will fall
 * back to a default are not errors; they are collected as warnings beside the outcome.
 */
#include "app/shell/command_line.h"

#include "app/settings/app_settings.h"
#include "app/shell/navigation_steps.h"

#include <QCommandLineOption>

namespace kelo {
namespace {

// One row serves both registration and copying, so a new row is enough for has() and value() to
// know the option. The texts are plain C strings, turned into QString where they are used.
struct OwnOption {
    const char* name;
    const char* valueName; // null for a switch
    const char* description;
};

// kelo's options, in the order the help lists them.
const OwnOption ownOptions[] = {
    {"snapshot", "path",
     "Draw the device into a 600 x 1180 PNG file at <path> and exit; needs no display."},
    {"selftest-music", nullptr,
     "Print what the library holds and what the music player is doing, and exit."},
    {"shell", "colour", "With --snapshot: the device colour, platinum or black."},
    {"accent", "colour",
     "With --snapshot: the accent colour, orange, magenta, blue, green or red."},
    {"locked", nullptr, "With --snapshot: draw the lock screen."},
    {"demo-track", nullptr, "With --snapshot: show the built-in demo track as playing."},
    {"unlocked", nullptr, "Open the window unlocked, then take the --nav steps."},
    {"nav", "steps", nullptr}, // described with the steps' names
};

// Qt's own options, which the application object takes out of the arguments. The ones that take
// a value are listed, so that the value is not read as an argument of ours.
const char* const qtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger", "dialogs", "fontengine",
};
// Registered so that the parser does not reject them as unknown. They are not copied into the
// CommandLine, so has("--reverse") stays false even when the switch was given.
const char* const qtSwitches[] = {"reverse", "widgetcount"};

QString joinedChoices(const QStringList& choices) {
    // Joining one entry gives that entry, and joining none gives an empty string; this also keeps
    // last() below from being called on an empty list.
    if (choices.size() < 2) return choices.join(QString());
    // The last choice is set apart by "or": platinum and black give "platinum or black", and the
    // five accents give "orange, magenta, blue, green or red".
    return choices.mid(0, choices.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") +
           choices.last();
}

QString navDescription() {
    return QStringLiteral("With --snapshot, or with --unlocked: the steps to take first, "
                          "separated by commas: ") +
           NavigationSteps::names().join(QStringLiteral(", ")) + u'.';
}

void addOptions(QCommandLineParser& parser) {
    for (const OwnOption& own : ownOptions) {
        // A null description marks the option whose text is put together at run time, because it
        // lists the step names that NavigationSteps holds.
        const QString description =
            own.description ? QString::fromUtf8(own.description) : navDescription();
        // The value name decides how the parser reads the next argument: with one, "--accent blue"
        // takes "blue" as its value; without one, the option is a switch and the next argument
        // stands for itself.
        parser.addOption(own.valueName
                             ? QCommandLineOption(QString::fromLatin1(own.name), description,
                                                  QString::fromLatin1(own.valueName))
                             : QCommandLineOption(QString::fromLatin1(own.name), description));
    }
    for (const char* name : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        // The parser still accepts the option; it is just left out of the help's list.
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : qtSwitches) {
        QCommandLineOption option(QString::fromLatin1(name), QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Works for a choice type that has a rawValue() overload, here Shell and Accent. The order of the
// list is kept, and it is the order in which the warning names the choices.
template <typename Choice> QStringList rawValues(const QList<Choice>& all) {
    QStringList values;
    for (Choice choice : all)
        values << rawValue(choice);
    return values;
}

// The warnings for values that fall back: the snapshot draws platinum for a shell that is not
// "black", orange for an unknown accent, and skips an unknown step.
QStringList fallbackWarnings(const CommandLine& commandLine) {
    QStringList warnings;
    // Takes the option's bare name, since the warning shows it that way, and adds the dashes for
    // the lookup.
    const auto choice = [&](const char* option, const QStringList& accepted, const QString& used) {
        const auto value = commandLine.value(QStringLiteral("--") + QLatin1String(option));
        // An absent option gives no warning. "--shell Black" does, as case matters: "kelo: unknown
        // shell 'Black' (platinum or black); using platinum". All four texts go into one arg()
        // call, so a "%2" typed by the user is not taken for a placeholder.
        if (value && !accepted.contains(*value))
            warnings << QStringLiteral("kelo: unknown %1 '%2' (%3); using %4")
                            .arg(QLatin1String(option), *value, joinedChoices(accepted), used);
    };
    choice("shell", rawValues(allShells()), rawValue(Shell::platinum));
    choice("accent", rawValues(allAccents()), rawValue(Accent::orange));
    // Each unknown step gets a line of its own, so one that is given twice is reported twice.
    for (const QString& step : commandLine.navigationSteps())
        if (!NavigationSteps::isKnown(step))
            warnings << QStringLiteral("kelo: unknown navigation step '%1' (%2); skipping it")
                            .arg(step, NavigationSteps::names().join(QStringLiteral(", ")));
    return warnings;
}

} // namespace

// parse() expects the program's name first, so one is put in front. The outcome and the warnings
// are dropped; a caller that has to report them uses parse() itself.
CommandLine::CommandLine(const QStringList& arguments)
    : CommandLine(parse(QStringList{QStringLiteral("kelo")} + arguments).commandLine) {}

// An empty text and no value are different answers: "--nav=" yields an empty string, while a
// missing "--nav" yields nullopt.
std::optional<QString> CommandLine::value(const QString& option) const {
    const auto found = values_.constFind(option);
    if (found == values_.constEnd()) return std::nullopt;
    return *found;
}

bool CommandLine::isInteractive() const {
    // Presence alone counts, whatever the value, so an empty path after "--snapshot" still makes
    // the run headless.
    return !has(QStringLiteral("--snapshot")) && !has(QStringLiteral("--selftest-music"));
}

QStringList CommandLine::navigationSteps() const {
    // "a,,b" gives "a" and "b", and an absent option gives an empty list. Spaces are not trimmed:
    // "a, b" gives " b" as its second step, which will not match a step named "b".
    return value(QStringLiteral("--nav")).value_or(QString()).split(u',', Qt::SkipEmptyParts);
}

const cli::ProgramFacts& CommandLine::facts() {
    // Built on the first call and shared afterwards, which is why a reference can be returned.
    // KELO_VERSION has to be a string literal, because QStringLiteral works on literals only.
    static const cli::ProgramFacts facts{
        QStringLiteral("kelo"),
        QStringLiteral(KELO_VERSION),
        QStringLiteral("[options]"),
        QStringLiteral("Kelo HD, a music companion shaped like a 2009 portable media player: it "
                       "browses your music folder and plays through an MPRIS2 player. Without "
                       "options it shows the device in a window, one per session: a second kelo "
                       "brings the running one to the front."),
        {
            {QStringLiteral("KELO_LIBRARY"),
             QStringLiteral("the music folder (default: the XDG music folder)")},
            {QStringLiteral("KELO_PLAYER"),
             QStringLiteral("the MPRIS2 player to drive in this run, the name after "
                            "org.mpris.MediaPlayer2.; overrides the menu's Music Player choice "
                            "(default: that choice, else kelo, the built-in kelo-music)")},
            {QStringLiteral("KELO_MUSIC_BIN"),
             QStringLiteral("the kelo-music program to start (default: next to kelo, then PATH)")},
            {QStringLiteral("KELO_MUSIC_SINK"),
             QStringLiteral("kelo-music's GStreamer sink, such as \"fakesink sync=true\"")},
            {QStringLiteral("KELO_ICON_DIR"),
             QStringLiteral("the folder of the symbol images, SVG files named as in Bootstrap "
                            "Icons (default: /usr/share/bootstrap-icons/svg)")},
        },
        {
            {QStringLiteral("0"),
             QStringLiteral("the window was closed, the snapshot written, the self-test run, or "
                            "the running device brought to the front")},
            {QStringLiteral("1"),
             QStringLiteral("the snapshot could not be drawn or written, the device's views did "
                            "not load, or the running device did not answer")},
            {QStringLiteral("2"),
             QStringLiteral("a usage error, or no display server to show the window on")},
        },
        QStringLiteral("Qt's own options (-platform, -style, ...) are accepted too."),
    };
    return facts;
}

// Own options keep their first value, "-platform" its last. The latter is stored under a single
// dash and only among the values, so value("-platform") finds it while has("-platform") is false.
CommandLine::Parse CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    addOptions(parser);
    // Has to come before the isSet() and values() calls below, which answer from what the parser
    // has already processed.
    Parse result{cli::parse(parser, arguments, facts()), {}, {}};
    for (const OwnOption& own : ownOptions) {
        const QString name = QString::fromLatin1(own.name);
        if (!parser.isSet(name)) continue;
        const QString option = QStringLiteral("--") + name;
        result.commandLine.given_.insert(option);
        if (own.valueName) {
            // The first occurrence counts, as it always has.
            const QStringList values = parser.values(name);
            // "--accent blue --accent red" stores "blue". Without a value the option stays in
            // given_ only, so has() is true and value() gives nothing.
            if (!values.isEmpty()) result.commandLine.values_.insert(option, values.first());
        }
    }
    // The platform Qt is told to use decides whether a window needs a display server.
    if (parser.isSet(QStringLiteral("platform")))
        result.commandLine.values_.insert(QStringLiteral("-platform"),
                                          parser.values(QStringLiteral("platform")).last());
    // Fallbacks matter only to a run that goes on, so the warnings stay empty when help, the
    // version or a usage error ends it.
    if (!result.outcome.exitStatus()) result.warnings = fallbackWarnings(result.commandLine);
    return result;
}

} // namespace kelo
