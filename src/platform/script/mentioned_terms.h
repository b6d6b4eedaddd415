#pragma once

#include "platform/script/syntax_tree.h"

#include <QStringList>

namespace kelo::script::ast {

// The terms (properties, elements, commands, classes) that the statements of `block` mention,
// nested blocks included, each once, in the order first met.
QStringList mentionedTerms(const Block& block);

} // namespace kelo::script::ast
