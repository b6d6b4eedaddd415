#pragma once

#include "platform/cli/program_command_line.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelo {

// The options kelo was started with, parsed with Qt's conventions ("--nav music" and
// "--nav=music"; Qt's own options such as "-platform" are known and left to Qt). A plain value;
// thread-safe.
class CommandLine {
public:
    CommandLine() = default;
    // `arguments` without the program name; what does not parse is left out.
    explicit CommandLine(const QStringList& arguments);

    // Whether `option` ("--locked") was given.
    bool has(const QString& option) const { return given_.contains(option); }
    // The value the first `option` was given; none when it is absent or takes no value. Qt's
    // "-platform" gives the platform Qt will load.
    std::optional<QString> value(const QString& option) const;
    // Neither "--snapshot" nor "--selftest-music" is present.
    bool isInteractive() const;
    // The pieces of the "--nav" value split at commas, empty pieces dropped.
    QStringList navigationSteps() const;

    // What kelo's help tells besides the options.
    static const cli::ProgramFacts& facts();

    // A parse of the whole command line (the program's name first).
    struct Parse;
    static Parse parse(const QStringList& arguments);

private:
    QSet<QString> given_;
    QHash<QString, QString> values_;
};

struct CommandLine::Parse {
    // Help, version or a usage error, to report before anything else is done.
    cli::Parsed outcome;
    CommandLine commandLine;
    // One line for each value that falls back to a default: an unknown shell, accent or step.
    QStringList warnings;
};

} // namespace kelo
