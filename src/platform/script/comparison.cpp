/*
 * Compares script values and writes them out for error messages. valuesEqual walks lists and
 * records recursively and charges the thread's innermost budget at each step; the list forms of
 * the containment tests are built on it, so they are charged too and may throw. Ordering and the
 * textual tests work on numbers or on stringValue() and charge nothing. Where two values cannot be
 * ordered or searched the answer is a Failure worded through kindName and literalForm, while
 * valuesEqual just says false.
 */
#include "platform/script/comparison.h"

#include "platform/script/specifier.h"

#include <QStringList>

namespace kelo::script {

namespace {

bool isNumber(const Descriptor& d) {
    return d.kind() == Descriptor::Kind::Integer || d.kind() == Descriptor::Kind::Real;
}

double number(const Descriptor& d) {
    return d.kind() == Descriptor::Kind::Integer ? double(d.integerValue()) : d.realValue();
}

bool isTextual(const Descriptor& d) {
    return d.kind() == Descriptor::Kind::Text || d.kind() == Descriptor::Kind::Constant;
}

// The second value is the one that fails to convert: ordering the text "abc" against the list {1,
// 2} reports “Can’t make {1, 2} into type text.”
Failure cantCompare(const Descriptor& a, const Descriptor& b) {
    return Failure{
        errors::cantMakeType,
        QStringLiteral("Can’t make %1 into type %2.").arg(literalForm(b), kindName(a.kind()))};
}

// Lets a single value stand for a list of one, so a list can be asked whether it contains 2 as
// well as {2}.
QList<Descriptor> asItems(const Descriptor& d) {
    return d.kind() == Descriptor::Kind::List ? d.items() : QList<Descriptor>{d};
}

// The innermost budget of this thread; the outer ones hang from it through outer_.
thread_local ComparisonBudget* currentBudget = nullptr;

} // namespace

// outer_ takes the previous budget before the body replaces it. Budgets must therefore end in
// reverse order of creation, on the thread that made them.
ComparisonBudget::ComparisonBudget(qint64 units)
    : units_(units), left_(units), outer_(currentBudget) {
    currentBudget = this;
}

ComparisonBudget::~ComparisonBudget() {
    currentBudget = outer_;
}

// A budget of 2 allows two calls (left_ goes to 1, then 0) and the third throws. Only the
// innermost budget is charged, not the ones around it.
void ComparisonBudget::spend() {
    if (currentBudget && --currentBudget->left_ < 0) throw OutOfComparisonWork{};
}

// The charge comes before any look at the values, so comparing {1, 2} with {1, 2} takes three
// units: one for the lists and one for each pair of items.
bool valuesEqual(const Descriptor& a, const Descriptor& b) {
    ComparisonBudget::spend();
    if (isNumber(a) && isNumber(b)) return number(a) == number(b);
    if (a.kind() == Descriptor::Kind::Text && b.kind() == Descriptor::Kind::Text)
        return a.stringValue().compare(b.stringValue(), Qt::CaseInsensitive) == 0;
    if (a.kind() == Descriptor::Kind::List && b.kind() == Descriptor::Kind::List) {
        if (a.count() != b.count()) return false;
        for (int i = 1; i <= a.count(); ++i)
            if (!valuesEqual(*a.at(i), *b.at(i))) return false;
        return true;
    }
    // Fields are paired by label, not by position: {a:1, b:2} equals {b:2, a:1}. Descriptor's own
    // == keeps to the order.
    if (a.kind() == Descriptor::Kind::Record && b.kind() == Descriptor::Kind::Record) {
        if (a.fields().size() != b.fields().size()) return false;
        for (const auto& [label, value] : a.fields()) {
            const auto other = b.field(label);
            if (!other || !valuesEqual(value, *other)) return false;
        }
        return true;
    }
    // What is left is either two different kinds, which are unequal, or a kind with no looser rule
    // here, such as booleans, constants and references.
    return a == b;
}

Outcome<int> valuesOrder(const Descriptor& a, const Descriptor& b) {
    if (isNumber(a) && isNumber(b)) {
        const double x = number(a), y = number(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A number on the right is compared by its text form, so "10" comes before 9. A number on the
    // left with a text on the right is refused below.
    if (isTextual(a) && (isTextual(b) || isNumber(b))) {
        const int c = a.stringValue().compare(b.stringValue(), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return cantCompare(a, b);
}

Outcome<bool> valuesContain(const Descriptor& whole, const Descriptor& part) {
    if (isTextual(whole)) {
        if (!isTextual(part) && !isNumber(part)) return cantCompare(whole, part);
        return whole.stringValue().contains(part.stringValue(), Qt::CaseInsensitive);
    }
    if (whole.kind() == Descriptor::Kind::List) {
        const QList<Descriptor> items = whole.items();
        const QList<Descriptor> wanted = asItems(part);
        if (wanted.isEmpty()) return true;
        // The wanted items must stand next to each other and in order: {1, 2, 3} contains {2, 3}
        // but not {1, 3}. With three items and two wanted, i takes 0 and 1.
        for (qsizetype i = 0; i + wanted.size() <= items.size(); ++i) {
            bool all = true;
            for (qsizetype j = 0; j < wanted.size() && all; ++j)
                all = valuesEqual(items.at(i + j), wanted.at(j));
            if (all) return true;
        }
        return false;
    }
    return cantCompare(whole, part);
}

Outcome<bool> valuesStartWith(const Descriptor& whole, const Descriptor& part) {
    if (isTextual(whole) && (isTextual(part) || isNumber(part)))
        return whole.stringValue().startsWith(part.stringValue(), Qt::CaseInsensitive);
    if (whole.kind() == Descriptor::Kind::List) {
        const QList<Descriptor> wanted = asItems(part);
        // Keeps at(j) below within the list.
        if (wanted.size() > whole.count()) return false;
        for (qsizetype j = 0; j < wanted.size(); ++j)
            if (!valuesEqual(whole.items().at(j), wanted.at(j))) return false;
        return true;
    }
    return cantCompare(whole, part);
}

Outcome<bool> valuesEndWith(const Descriptor& whole, const Descriptor& part) {
    if (isTextual(whole) && (isTextual(part) || isNumber(part)))
        return whole.stringValue().endsWith(part.stringValue(), Qt::CaseInsensitive);
    if (whole.kind() == Descriptor::Kind::List) {
        const QList<Descriptor> wanted = asItems(part);
        // With five items and two wanted the comparison starts at index 3; a negative offset means
        // the wanted list is the longer one.
        const qsizetype offset = whole.count() - wanted.size();
        if (offset < 0) return false;
        for (qsizetype j = 0; j < wanted.size(); ++j)
            if (!valuesEqual(whole.items().at(offset + j), wanted.at(j))) return false;
        return true;
    }
    return cantCompare(whole, part);
}

QString kindName(Descriptor::Kind kind) {
    switch (kind) {
    case Descriptor::Kind::Null:
        return QStringLiteral("null");
    case Descriptor::Kind::Text:
        return QStringLiteral("text");
    case Descriptor::Kind::Integer:
        return QStringLiteral("integer");
    case Descriptor::Kind::Real:
        return QStringLiteral("real");
    case Descriptor::Kind::Boolean:
        return QStringLiteral("boolean");
    case Descriptor::Kind::Constant:
        return QStringLiteral("constant");
    case Descriptor::Kind::List:
        return QStringLiteral("list");
    case Descriptor::Kind::Record:
        return QStringLiteral("record");
    case Descriptor::Kind::Data:
        return QStringLiteral("data");
    case Descriptor::Kind::Reference:
        return QStringLiteral("reference");
    }
    return QStringLiteral("value");
}

namespace {

// Appends the literal form of `value` to `out`, stopping once `out` is past the limit.
void appendLiteral(QString& out, const Descriptor& value) {
    // One character beyond the limit is allowed, so that literalForm can tell a text that just
    // fits from one that was cut.
    const qsizetype room = literalLimit + 1 - out.size();
    if (room <= 0) return;
    switch (value.kind()) {
    case Descriptor::Kind::Null:
        out += QStringLiteral("missing value");
        return;
    case Descriptor::Kind::Text: {
        // Cut before escaping, so a huge text is never scanned whole. Escapes may still push `out`
        // past the limit, which literalForm trims.
        QString text = value.stringValue().left(room);
        // Backslashes go first; otherwise the ones added before quotes would be doubled as well.
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        text.replace(QLatin1Char('"'), QLatin1String("\\\""));
        out += QLatin1Char('"') + text + QLatin1Char('"');
        return;
    }
    case Descriptor::Kind::List: {
        out += QLatin1Char('{');
        const QList<Descriptor> items = value.items();
        // Checked before each item, so a long list stops soon after the limit is passed.
        for (qsizetype i = 0; i < items.size() && out.size() <= literalLimit; ++i) {
            if (i > 0) out += QLatin1String(", ");
            appendLiteral(out, items.at(i));
        }
        out += QLatin1Char('}');
        return;
    }
    case Descriptor::Kind::Record: {
        out += QLatin1Char('{');
        bool first = true;
        for (const auto& [label, item] : value.fields()) {
            if (out.size() > literalLimit) break;
            if (!first) out += QLatin1String(", ");
            first = false;
            out += label + QLatin1Char(':');
            appendLiteral(out, item);
        }
        out += QLatin1Char('}');
        return;
    }
    case Descriptor::Kind::Data:
        out += QStringLiteral("«data %1 bytes»").arg(value.data().size());
        return;
    case Descriptor::Kind::Reference:
        out += value.specifier() ? value.specifier()->describe() : QStringLiteral("reference");
        return;
    default:
        out += value.stringValue().left(room);
        return;
    }
}

} // namespace

QString literalForm(const Descriptor& value) {
    QString out;
    appendLiteral(out, value);
    // Exactly 200 characters stay unmarked; anything longer becomes 200 characters and the
    // ellipsis.
    if (out.size() > literalLimit) {
        out.truncate(literalLimit);
        out += QChar(0x2026);
    }
    return out;
}

} // namespace kelo::script
