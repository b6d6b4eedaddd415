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

// The comparison work left to the operator being applied on this thread: every value a
// comparison looks at takes one unit, and running out throws OutOfComparisonWork, so that lists
// that share their parts cannot make one comparison take exponential time. Installs itself for
// the thread while it lives; without one, comparisons are not counted.
class ComparisonBudget {
public:
    explicit ComparisonBudget(qint64 units);
    ~ComparisonBudget();
    ComparisonBudget(const ComparisonBudget&) = delete;
    ComparisonBudget& operator=(const ComparisonBudget&) = delete;
    qint64 used() const { return units_ - left_; }

    // Takes one unit; throws when none is left.
    static void spend();

private:
    qint64 units_;
    qint64 left_;
    ComparisonBudget* outer_;
};
struct OutOfComparisonWork {};

// What a value is called in messages: "text", "integer", "list", ...
QString kindName(Descriptor::Kind kind);
// A value as a script would write it, for messages: "\"abc\"", "{1, 2}", "3.5"; cut after
// literalLimit characters (marked by "…"), however large the value.
inline constexpr qsizetype literalLimit = 200;
QString literalForm(const Descriptor& value);

} // namespace kelo::script
