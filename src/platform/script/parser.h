#pragma once

#include "platform/script/application.h"
#include "platform/script/syntax_tree.h"

#include <QString>
#include <memory>
#include <variant>

namespace kelo::script {

struct SyntaxError {
    QString message; // without the line
    int line = 1;
};

// Parses source text into a syntax tree. Inside `tell application "<name>"` the words of that
// application's terminology (from `environment`) are recognised. Thread-safe for distinct calls.
std::variant<std::unique_ptr<ast::Program>, SyntaxError>
parseScript(const QString& source, const Environment& environment);

} // namespace kelo::script
