/*
 * Answers questions about the program's arguments by searching the list afresh each time.
 */
#include "app/shell/command_line.h"

namespace kelo {

std::optional<QString> CommandLine::value(const QString& option) const {
    const qsizetype at = arguments_.indexOf(option);
    // The next word is taken even if it is an option itself: "--shell --locked" gives "--locked".
    if (at < 0 || at + 1 >= arguments_.size()) return std::nullopt;
    return arguments_.at(at + 1);
}

bool CommandLine::isInteractive() const {
    return !has(QStringLiteral("--snapshot")) && !has(QStringLiteral("--selftest-music"));
}

QStringList CommandLine::navigationSteps() const {
    return value(QStringLiteral("--nav")).value_or(QString()).split(u',', Qt::SkipEmptyParts);
}

} // namespace kelo
