/*
 * Turns a program's arguments into a decision to run, print help, print the version or refuse, and
 * prints the text that goes with it. parse() builds a Parsed value and neither writes nor exits;
 * report() then writes its text and hands back the exit status, or nothing when the program should
 * go on. The program's own options must be in the parser before parse() is called, since parsing
 * and the help both draw on them.
 */
#include "platform/cli/program_command_line.h"

#include <algorithm>
#include <cstdio>

namespace kelo::cli {
namespace {

const QString helpName = QStringLiteral("help");
const QString versionName = QStringLiteral("version");

// The arguments that named `names`, as they were typed (without a value after '=').
QStringList typedOptions(const QStringList& arguments, const QStringList& names) {
    QStringList typed;
    // Starts past the program's name. Qt reports unknown names without dashes, so each argument is
    // cut down to match: '--colour=red' is written '--colour' and named 'colour'.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--")) break;
        // A lone '-' is a positional argument, not an option.
        if (!argument.startsWith(u'-') || argument.size() < 2) continue;
        const QString written = argument.section(u'=', 0, 0);
        QString name = written.mid(written.startsWith(QLatin1String("--")) ? 2 : 1);
        if (names.contains(name) && !typed.contains(written)) typed << written;
    }
    return typed;
}

QString quotedList(const QStringList& items) {
    QStringList quoted;
    for (const QString& item : items)
        quoted << u'\'' + item + u'\'';
    return quoted.join(QStringLiteral(", "));
}

// Qt's own message for the error, as one of ours: lower case, no full stop.
QString lowered(QString message) {
    if (message.endsWith(u'.')) message.chop(1);
    if (!message.isEmpty()) message[0] = message[0].toLower();
    return message;
}

// The help's lines end before this column, as Qt's option table does.
constexpr qsizetype lineWidth = 79;

// `text` broken at spaces into lines that fit after `indent` columns, the later ones indented.
QString wrapped(const QString& text, qsizetype indent) {
    QString lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. With indent 20 and 50 characters on the line, a word
        // of 8 reaches 79 and stays, one of 9 moves down. A word too long for any line stands
        // whole on its own.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > lineWidth) {
            lines += line + u'\n' + QString(indent, u' ');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines + line + u'\n';
}

QString section(const QString& title, const QList<std::pair<QString, QString>>& rows) {
    if (rows.isEmpty()) return {};
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    QString text = u'\n' + title + QStringLiteral(":\n");
    // Two spaces, the widest name and two more make the indent of the meanings: a widest name of
    // 11 puts them after 15 columns.
    for (const auto& [name, meaning] : rows)
        text += QStringLiteral("  ") + name.leftJustified(width + 2) + wrapped(meaning, width + 4);
    return text;
}

QString helpText(const QCommandLineParser& parser, const ProgramFacts& facts) {
    // Qt's option table, under our own usage line and summary.
    QString options = parser.helpText();
    // The + 1 skips the newline that was searched for; when the heading is not found, -1 + 1 keeps
    // the whole text.
    options = options.mid(options.indexOf(QLatin1String("\nOptions:")) + 1);
    QString text = QStringLiteral("Usage: ") + facts.name + u' ' + facts.usage + u'\n';
    if (!facts.summary.isEmpty()) text += wrapped(facts.summary, 0);
    text += u'\n' + options;
    text += section(QStringLiteral("Environment"), facts.environment);
    text += section(QStringLiteral("Exit status"), facts.exitStatuses);
    if (!facts.epilogue.isEmpty()) text += u'\n' + wrapped(facts.epilogue, 0);
    return text;
}

} // namespace

std::optional<int> Parsed::exitStatus() const {
    switch (request) {
    case Request::run:
        return std::nullopt;
    case Request::help:
    case Request::version:
        return 0;
    case Request::usageError:
        return usageErrorStatus;
    }
    return std::nullopt;
}

QString usageError(const ProgramFacts& facts, const QString& message) {
    return facts.name + QStringLiteral(": ") + message + QStringLiteral("\nTry '") + facts.name +
           QStringLiteral(" --help'.\n");
}

Parsed parse(QCommandLineParser& parser, const QStringList& arguments, const ProgramFacts& facts) {
    // Must come before parsing: otherwise '-platform' would be read as the single letters p, l, a
    // and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({QStringLiteral("h"), helpName},
                                        QStringLiteral("Print this help and exit.")));
    parser.addOption(QCommandLineOption({QStringLiteral("v"), versionName},
                                        QStringLiteral("Print the version and exit.")));
    // Unlike process(), the parser's parse() neither prints nor exits. Failure is settled before
    // help is looked at, so '--help' beside an unknown option yields the usage error.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty())
            return {Parsed::Request::usageError, usageError(facts, lowered(parser.errorText()))};
        QStringList typed = typedOptions(arguments, unknown);
        // Falls back to the names without dashes, so that the message still names the options.
        if (typed.isEmpty()) typed = unknown;
        return {Parsed::Request::usageError,
                usageError(facts, (typed.size() == 1 ? QStringLiteral("unknown option ")
                                                     : QStringLiteral("unknown options ")) +
                                      quotedList(typed))};
    }
    // Help and version win over anything else that was given, as they do in Qt's own parsing.
    if (parser.isSet(helpName)) return {Parsed::Request::help, helpText(parser, facts)};
    // Tested after help, so help wins when both are given.
    if (parser.isSet(versionName))
        return {Parsed::Request::version, facts.name + u' ' + facts.version + u'\n'};
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return {Parsed::Request::usageError,
                usageError(facts, (extra.size() == 1 ? QStringLiteral("unexpected argument ")
                                                     : QStringLiteral("unexpected arguments ")) +
                                      quotedList(extra))};
    return {};
}

std::optional<int> report(const Parsed& parsed) {
    const std::optional<int> status = parsed.exitStatus();
    if (!status) return status;
    std::FILE* stream = parsed.request == Parsed::Request::usageError ? stderr : stdout;
    // The converted bytes live until the end of this statement, long enough for fputs().
    std::fputs(parsed.text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return status;
}

} // namespace kelo::cli
