#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The conventions of a Linux program's command line, shared by kelo and kelo-music: -h/--help
// prints the usage with the environment and the exit statuses, -v/--version the version, and an
// unknown option or a missing value is one line on standard error and status 2. Thread-safe
// (plain values; parsing needs no application object).
namespace kelo::cli {

// What the help says beyond the options.
struct ProgramFacts {
    QString name;    // "kelo"
    QString version; // "0.1"
    QString usage;   // what follows the name on the usage line: "[options]"
    QString summary; // the paragraph under the usage line
    QList<std::pair<QString, QString>> environment;  // variable, what it does
    QList<std::pair<QString, QString>> exitStatuses; // status, when
    QString epilogue;                                // a last paragraph; may be empty
};

// How a parse ended.
struct Parsed {
    enum class Request { run, help, version, usageError };
    Request request = Request::run;
    // The help or the version for standard output, or the usage error's lines for standard
    // error, each line ending in a newline.
    QString text;

    // The status the program exits with before doing anything; none for run.
    std::optional<int> exitStatus() const;
};

// The exit status of a usage error.
inline constexpr int usageErrorStatus = 2;

// Adds -h/--help and -v/--version to `parser` and parses `arguments` (the program's name
// first). Options given by a single dash are long options ("-platform"), as Qt's own are.
// Arguments that are not options are errors: neither program takes any.
Parsed parse(QCommandLineParser& parser, const QStringList& arguments, const ProgramFacts& facts);

// The two lines of a usage error: "<name>: <message>" and "Try '<name> --help'.".
QString usageError(const ProgramFacts& facts, const QString& message);

// Writes `parsed.text` where it belongs (standard output for help and version, standard error
// for a usage error) and returns the status to exit with; none when the program should run.
std::optional<int> report(const Parsed& parsed);

} // namespace kelo::cli
