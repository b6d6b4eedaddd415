/*
 * Evaluates operators, coercions and rounding on values that are already resolved. applyBinary()
 * dispatches to comparison helpers, concatenation or arithmetic, which first convert their
 * operands through toNumber(), toText() or truthOf(). Each conversion returns either a value or a
 * Failure, and the callers pass the first Failure on. Integer results that do not fit 64 bits
 * continue as reals.
 */
#include "platform/script/operators.h"

#include "platform/script/comparison.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace kelo::script {

using ast::Op;

namespace {

// Bounds on values a script can build, so that a runaway script fails instead of eating memory.
constexpr qsizetype maximumTextLength = 1 << 24;
// This is 1,048,576 items, and the text limit above is 16,777,216 UTF-16 units. A result of
// exactly the limit is still allowed.
constexpr qsizetype maximumListLength = 1 << 20;

Failure cantMake(const Descriptor& value, const QString& type) {
    return Failure{errors::cantMakeType,
                   QStringLiteral("Can’t make %1 into type %2.").arg(literalForm(value), type)};
}

// Numbers pass unchanged and booleans are rejected. A list of one item stands for that item at any
// depth, so {{"5"}} gives 5; other lists fail.
Outcome<Descriptor> toNumber(const Descriptor& value) {
    switch (value.kind()) {
    case Descriptor::Kind::Integer:
    case Descriptor::Kind::Real:
        return value;
    case Descriptor::Kind::Text: {
        const QString text = value.stringValue().trimmed();
        bool ok = false;
        // The integer reading is tried first so that "12" stays an integer. "1.5" fails it and
        // becomes a real, as does a digit string too large for 64 bits.
        const qint64 i = text.toLongLong(&ok);
        if (ok) return Descriptor::integer(i);
        const double d = text.toDouble(&ok);
        if (ok) return Descriptor::real(d);
        return cantMake(value, QStringLiteral("number"));
    }
    case Descriptor::Kind::List:
        if (value.count() == 1) return toNumber(*value.at(1));
        return cantMake(value, QStringLiteral("number"));
    default:
        return cantMake(value, QStringLiteral("number"));
    }
}

double asDouble(const Descriptor& d) {
    return d.kind() == Descriptor::Kind::Integer ? double(d.integerValue()) : d.realValue();
}

// List items are converted recursively and joined without a separator: {"a", {"b", "c"}} gives
// "abc". One item that has no text form makes the whole conversion fail.
Outcome<Descriptor> toText(const Descriptor& value) {
    switch (value.kind()) {
    case Descriptor::Kind::Text:
        return value;
    case Descriptor::Kind::Integer:
    case Descriptor::Kind::Real:
    case Descriptor::Kind::Boolean:
    case Descriptor::Kind::Constant:
        return Descriptor::text(value.stringValue());
    case Descriptor::Kind::List: {
        QString joined;
        for (const Descriptor& item : value.items()) {
            const Outcome<Descriptor> part = toText(item);
            if (auto* f = std::get_if<Failure>(&part)) return *f;
            joined += std::get<Descriptor>(part).stringValue();
            // Checked after each item, so a long list stops soon after passing the limit instead
            // of being joined to its end.
            if (joined.size() > maximumTextLength)
                return Failure{errors::general, QStringLiteral("The text is too long.")};
        }
        return Descriptor::text(joined);
    }
    default:
        return cantMake(value, QStringLiteral("text"));
    }
}

Outcome<Descriptor> arithmetic(Op op, const Descriptor& l, const Descriptor& r) {
    // The left operand is converted first, so its failure is the one reported when neither is a
    // number.
    const Outcome<Descriptor> ln = toNumber(l);
    if (auto* f = std::get_if<Failure>(&ln)) return *f;
    const Outcome<Descriptor> rn = toNumber(r);
    if (auto* f = std::get_if<Failure>(&rn)) return *f;
    const Descriptor& a = std::get<Descriptor>(ln);
    const Descriptor& b = std::get<Descriptor>(rn);
    const bool integers =
        a.kind() == Descriptor::Kind::Integer && b.kind() == Descriptor::Kind::Integer;
    const double x = asDouble(a), y = asDouble(b);
    auto divideByZero = [&] {
        return Failure{-2701, QStringLiteral("Can’t divide %1 by zero.").arg(literalForm(a))};
    };
    qint64 result = 0;
    switch (op) {
    case Op::Add:
        // The builtin reports overflow instead of wrapping, and the sum is then computed from the
        // doubles. 9223372036854775807 + 1 thus gives a real near 9.22e18. Subtraction and
        // multiplication work the same way.
        if (integers && !__builtin_add_overflow(a.integerValue(), b.integerValue(), &result))
            return Descriptor::integer(result);
        return Descriptor::real(x + y);
    case Op::Subtract:
        if (integers && !__builtin_sub_overflow(a.integerValue(), b.integerValue(), &result))
            return Descriptor::integer(result);
        return Descriptor::real(x - y);
    case Op::Multiply:
        if (integers && !__builtin_mul_overflow(a.integerValue(), b.integerValue(), &result))
            return Descriptor::integer(result);
        return Descriptor::real(x * y);
    case Op::Divide:
        // Division gives a real even for two integers, so 6 / 3 is 2.0. The zero test covers
        // integers and reals alike, since both were converted to double.
        if (y == 0) return divideByZero();
        return Descriptor::real(x / y);
    case Op::IntDivide: {
        if (y == 0) return divideByZero();
        // The smallest integer divided by -1 has no 64-bit result and is undefined in C++, so that
        // one pair takes the double path below, where its size makes it a real. Other integer
        // pairs truncate toward zero: -7 div 2 is -3.
        if (integers &&
            !(a.integerValue() == std::numeric_limits<qint64>::min() && b.integerValue() == -1))
            return Descriptor::integer(a.integerValue() / b.integerValue());
        const double q = std::trunc(x / y);
        // Casting a double outside the integer range is undefined. The bound lies below 2^63,
        // about 9.22e18, and a NaN also fails the comparison, so both stay reals.
        if (std::fabs(q) < 9e18) return Descriptor::integer(qint64(q));
        return Descriptor::real(q);
    }
    case Op::Modulo:
        if (y == 0) return divideByZero();
        // The smallest integer modulo -1 is undefined as well. Any integer modulo -1 is 0, which
        // the next branch returns directly. Otherwise the result takes the sign of the left
        // operand: -7 mod 3 is -1, and fmod() follows the same rule for reals.
        if (integers && b.integerValue() != -1)
            return Descriptor::integer(a.integerValue() % b.integerValue());
        if (integers) return Descriptor::integer(0);
        return Descriptor::real(std::fmod(x, y));
    case Op::Power:
        return Descriptor::real(std::pow(x, y));
    default:
        return Failure{errors::notUnderstood, QStringLiteral("Unknown operator.")};
    }
}

// The left operand decides the kind of result: "a" & 1 is the text "a1", but 1 & "a" is the list
// {1, "a"}.
Outcome<Descriptor> concatenate(const Descriptor& l, const Descriptor& r) {
    if (l.kind() == Descriptor::Kind::Text) {
        const Outcome<Descriptor> rt = toText(r);
        if (auto* f = std::get_if<Failure>(&rt)) return *f;
        // The sizes are added before joining, so an oversized text is never built.
        if (l.stringValue().size() + std::get<Descriptor>(rt).stringValue().size() >
            maximumTextLength)
            return Failure{errors::general, QStringLiteral("The text is too long.")};
        return Descriptor::text(l.stringValue() + std::get<Descriptor>(rt).stringValue());
    }
    if (l.kind() == Descriptor::Kind::Record && r.kind() == Descriptor::Kind::Record) {
        QList<Descriptor::Field> fields = l.fields();
        // On a shared label the left record wins: {a:1} & {a:2, b:3} gives {a:1, b:3}.
        for (const Descriptor::Field& f : r.fields())
            if (!l.field(f.first)) fields.append(f);
        return Descriptor::record(fields);
    }
    // Everything else becomes a list. A list operand contributes its items, not itself, and any
    // other operand counts as one item, including a record paired with something that is not a
    // record.
    QList<Descriptor> items = l.kind() == Descriptor::Kind::List ? l.items() : QList{l};
    if (r.kind() == Descriptor::Kind::List)
        items += r.items();
    else
        items.append(r);
    if (items.size() > maximumListLength)
        return Failure{errors::general, QStringLiteral("The list is too long.")};
    return Descriptor::list(items);
}

Outcome<Descriptor> boolean(const Outcome<bool>& r) {
    if (auto* f = std::get_if<Failure>(&r)) return *f;
    return Descriptor::boolean(std::get<bool>(r));
}

// `test` receives the sign-like result of the ordering and turns it into the answer for one
// operator. Values that cannot be ordered give a Failure, not false.
Outcome<Descriptor> ordered(const Descriptor& l, const Descriptor& r, bool (*test)(int)) {
    const Outcome<int> c = valuesOrder(l, r);
    if (auto* f = std::get_if<Failure>(&c)) return *f;
    return Descriptor::boolean(test(std::get<int>(c)));
}

} // namespace

// Accepts booleans, the words true and false in any letter case, and a one-item list holding
// either. Text is not trimmed, and numbers fail here; only coerce() reads 0 and 1 as booleans.
Outcome<bool> truthOf(const Descriptor& value) {
    if (value.kind() == Descriptor::Kind::Boolean) return value.booleanValue();
    if (value.kind() == Descriptor::Kind::Text) {
        if (value.stringValue().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (value.stringValue().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    if (value.kind() == Descriptor::Kind::List && value.count() == 1) return truthOf(*value.at(1));
    return cantMake(value, QStringLiteral("boolean"));
}

namespace {
// Declared ahead because applyBinary() calls it before its definition, which sits in a later part
// of the same unnamed namespace.
Outcome<Descriptor> applyUncounted(Op op, const Descriptor& l, const Descriptor& r);
} // namespace

Outcome<Descriptor> applyBinary(Op op, const Descriptor& l, const Descriptor& r) {
    try {
        return applyUncounted(op, l, r);
    } catch (const OutOfComparisonWork&) {
        return Failure{errors::general, QStringLiteral("The script ran for too many steps.")};
    }
}

namespace {

Outcome<Descriptor> applyUncounted(Op op, const Descriptor& l, const Descriptor& r) {
    switch (op) {
    case Op::Equal:
        return Descriptor::boolean(valuesEqual(l, r));
    case Op::NotEqual:
        return Descriptor::boolean(!valuesEqual(l, r));
    case Op::Less:
        return ordered(l, r, [](int c) { return c < 0; });
    case Op::LessOrEqual:
        return ordered(l, r, [](int c) { return c <= 0; });
    case Op::Greater:
        return ordered(l, r, [](int c) { return c > 0; });
    case Op::GreaterOrEqual:
        return ordered(l, r, [](int c) { return c >= 0; });
    case Op::Contains:
        return boolean(valuesContain(l, r));
    case Op::NotContains: {
        // The result is unpacked before negating so that a failed test stays a failure instead of
        // turning into true.
        const Outcome<bool> c = valuesContain(l, r);
        if (auto* f = std::get_if<Failure>(&c)) return *f;
        return Descriptor::boolean(!std::get<bool>(c));
    }
    case Op::IsIn:
        // The operands are swapped because the container is on the right: "b" is in "abc" asks
        // whether "abc" contains "b".
        return boolean(valuesContain(r, l));
    case Op::IsNotIn: {
        const Outcome<bool> c = valuesContain(r, l);
        if (auto* f = std::get_if<Failure>(&c)) return *f;
        return Descriptor::boolean(!std::get<bool>(c));
    }
    case Op::StartsWith:
        return boolean(valuesStartWith(l, r));
    case Op::EndsWith:
        return boolean(valuesEndWith(l, r));
    case Op::Concat:
        return concatenate(l, r);
    case Op::And:
    case Op::Or: {
        // Both sides must be convertible even when the left one settles the answer, so false and
        // "x" is a failure, not false.
        const Outcome<bool> a = truthOf(l);
        if (auto* f = std::get_if<Failure>(&a)) return *f;
        const Outcome<bool> b = truthOf(r);
        if (auto* f = std::get_if<Failure>(&b)) return *f;
        return Descriptor::boolean(op == Op::And ? std::get<bool>(a) && std::get<bool>(b)
                                                 : std::get<bool>(a) || std::get<bool>(b));
    }
    default:
        return arithmetic(op, l, r);
    }
}

} // namespace

Outcome<Descriptor> negate(const Descriptor& value) {
    const Outcome<Descriptor> n = toNumber(value);
    if (auto* f = std::get_if<Failure>(&n)) return *f;
    const Descriptor& d = std::get<Descriptor>(n);
    // The smallest integer has no positive counterpart in 64 bits, so its negation is returned as
    // a real.
    if (d.kind() == Descriptor::Kind::Integer &&
        d.integerValue() != std::numeric_limits<qint64>::min())
        return Descriptor::integer(-d.integerValue());
    return Descriptor::real(-asDouble(d));
}

Outcome<Descriptor> coerce(const Descriptor& value, const QString& className) {
    if (className == QLatin1String("text")) return toText(value);
    if (className == QLatin1String("number") || className == QLatin1String("real")) {
        const Outcome<Descriptor> n = toNumber(value);
        // "number" keeps whichever kind toNumber() found, while "real" also turns an integer into
        // a real.
        if (className == QLatin1String("number") || std::holds_alternative<Failure>(n)) return n;
        return Descriptor::real(asDouble(std::get<Descriptor>(n)));
    }
    if (className == QLatin1String("integer")) {
        // Handled before toNumber(), which would reject a boolean.
        if (value.kind() == Descriptor::Kind::Boolean)
            return Descriptor::integer(value.booleanValue() ? 1 : 0);
        const Outcome<Descriptor> n = toNumber(value);
        if (auto* f = std::get_if<Failure>(&n)) return *f;
        // The empty direction rounds to nearest with halves to even, so "2.5" as integer gives 2
        // and "3.5" gives 4.
        const Outcome<Descriptor> rounded = roundNumber(std::get<Descriptor>(n), QString());
        // roundNumber() returns a real when the result is too large for an integer. That is not
        // acceptable for this class, so it becomes an error naming the original value.
        if (auto* r = std::get_if<Descriptor>(&rounded);
            r && r->kind() != Descriptor::Kind::Integer)
            return cantMake(value, QStringLiteral("integer"));
        return rounded;
    }
    if (className == QLatin1String("boolean")) {
        // Only the integers 0 and 1 have a truth value; 2 goes on to truthOf() and fails there.
        if (value.kind() == Descriptor::Kind::Integer &&
            (value.integerValue() == 0 || value.integerValue() == 1))
            return Descriptor::boolean(value.integerValue() == 1);
        const Outcome<bool> t = truthOf(value);
        if (auto* f = std::get_if<Failure>(&t)) return *f;
        return Descriptor::boolean(std::get<bool>(t));
    }
    if (className == QLatin1String("list")) {
        if (value.kind() == Descriptor::Kind::List) return value;
        // A record gives its values in field order and loses its labels; any other single value
        // becomes a list of one.
        if (value.kind() == Descriptor::Kind::Record) {
            QList<Descriptor> items;
            for (const Descriptor::Field& f : value.fields())
                items.append(f.second);
            return Descriptor::list(items);
        }
        return Descriptor::list({value});
    }
    return cantMake(value, className);
}

Outcome<Descriptor> roundNumber(const Descriptor& value, const QString& direction) {
    const Outcome<Descriptor> n = toNumber(value);
    if (auto* f = std::get_if<Failure>(&n)) return *f;
    const Descriptor& d = std::get<Descriptor>(n);
    if (d.kind() == Descriptor::Kind::Integer) return d;
    const double x = d.realValue();
    // Infinity and NaN have no integer form. Infinity can arise from real arithmetic, such as
    // 1e308 * 10.
    if (!std::isfinite(x)) return cantMake(d, QStringLiteral("integer"));
    double r;
    // For -2.5, up gives -2, down -3, toward -2 and as taught in school -3, since round() moves
    // halves away from zero. The last branch subtracts the distance to the nearest integer:
    // remainder(2.5, 1.0) is 0.5, giving 2, and for 3.5 it is -0.5, giving 4. An unknown direction
    // also ends up there.
    if (direction == QLatin1String("up"))
        r = std::ceil(x);
    else if (direction == QLatin1String("down"))
        r = std::floor(x);
    else if (direction == QLatin1String("toward"))
        r = std::trunc(x);
    else if (direction == QLatin1String("as taught in school"))
        r = std::round(x);
    else
        r = x - std::remainder(x, 1.0); // halves to even
    // The bound is below 2^63, so the cast is defined; larger results remain reals.
    if (std::fabs(r) < 9.2e18) return Descriptor::integer(qint64(r));
    return Descriptor::real(r);
}

} // namespace kelo::script
