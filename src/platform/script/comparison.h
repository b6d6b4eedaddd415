#pragma once

#include "platform/script/descriptor.h"

namespace kelo::script {

// The language's comparison rules. Texts compare without regard to case; integers and reals
// compare as numbers; values of different kinds are never equal. Thread-safe (pure functions).
bool valuesEqual(const Descriptor& a, const Descriptor& b);
// -1, 0 or 1; a Failure (-1700) when the two cannot be ordered (say, a text and a list).
Outcome<int> valuesOrder(const Descriptor& a, const Descriptor& b);
// `contains`, `starts with`, `ends with` for texts and lists.
Outcome<bool> valuesContain(const Descriptor& whole, const Descriptor& part);
Outcome<bool> valuesStartWith(const Descriptor& whole, const Descriptor& part);
Outcome<bool> valuesEndWith(const Descriptor& whole, const Descriptor& part);

// What a value is called in messages: "text", "integer", "list", ...
QString kindName(Descriptor::Kind kind);
// A value as a script would write it, for messages: "\"abc\"", "{1, 2}", "3.5".
QString literalForm(const Descriptor& value);

} // namespace kelo::script
