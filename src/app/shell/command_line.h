#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kelo {

// The program's arguments, compared as whole words, case-sensitive. A plain value; thread-safe.
class CommandLine {
public:
    // `arguments` without the program name.
    explicit CommandLine(QStringList arguments) : arguments_(std::move(arguments)) {}

    bool has(const QString& option) const { return arguments_.contains(option); }
    // The argument after the first occurrence of `option`; none when it is absent or last.
    std::optional<QString> value(const QString& option) const;
    // Neither "--snapshot" nor "--selftest-music" is present.
    bool isInteractive() const;
    // The pieces of the "--nav" value split at commas, empty pieces dropped.
    QStringList navigationSteps() const;

private:
    QStringList arguments_;
};

} // namespace kelo
