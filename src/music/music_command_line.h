#pragma once

#include "platform/cli/program_command_line.h"

#include <QStringList>

namespace kelo {

// kelo-music's command line: no options of its own beyond help and version. Thread-safe.
const cli::ProgramFacts& musicProgramFacts();
// Parses the whole command line (the program's name first).
cli::Parsed parseMusicCommandLine(const QStringList& arguments);

} // namespace kelo
