#pragma once

#include "platform/script/descriptor.h"
#include "platform/script/syntax_tree.h"

namespace kelo::script {

// The language's operators on resolved values: arithmetic, concatenation, comparison and
// coercion. Integers stay integers until they overflow; `/` and `^` give reals.
// Thread-safe (pure functions).
Outcome<Descriptor> applyBinary(ast::Op op, const Descriptor& left, const Descriptor& right);
Outcome<Descriptor> negate(const Descriptor& value);
Outcome<bool> truthOf(const Descriptor& value);
// `as text`, `as integer`, `as real`, `as number`, `as boolean`, `as list`.
Outcome<Descriptor> coerce(const Descriptor& value, const QString& className);
// `round`: "" (to nearest, halves to even), "up", "down", "toward", "as taught in school".
Outcome<Descriptor> roundNumber(const Descriptor& value, const QString& direction);

} // namespace kelo::script
