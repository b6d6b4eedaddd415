/*
 * Decides whether a candidate passes a `whose` condition, and builds and prints the chains of
 * references that scripts use. A Test is walked recursively and asks its callback for a property
 * only at a comparison. A Specifier points outward to its container, so describe() prints the
 * innermost part first and then follows the chain.
 */
#include "platform/script/specifier.h"

#include "platform/script/comparison.h"

namespace kelo::script {

bool Test::matches(
    const std::function<std::optional<Descriptor>(const QString&)>& propertyOf) const {
    // Combiners are settled here, before any property is asked for. A wrong number of operands
    // gives false, even for Not.
    switch (op) {
    case Op::And:
        return operands.size() == 2 && operands[0].matches(propertyOf) &&
               operands[1].matches(propertyOf);
    case Op::Or:
        return operands.size() == 2 &&
               (operands[0].matches(propertyOf) || operands[1].matches(propertyOf));
    case Op::Not:
        return operands.size() == 1 && !operands[0].matches(propertyOf);
    default:
        break;
    }
    const std::optional<Descriptor> actual = propertyOf(property);
    // A missing property fails NotEqual too, yet a Not around the comparison turns that false into
    // true.
    if (!actual) return false;
    // A comparison that ends in an error instead of a bool counts as no match.
    auto truth = [](const Outcome<bool>& r) {
        return std::holds_alternative<bool>(r) && std::get<bool>(r);
    };
    // valuesOrder gives a negative, zero or positive int, so each operator only tests the sign;
    // values that can't be ordered match none of the four.
    auto ordered = [&](auto predicate) {
        const Outcome<int> r = valuesOrder(*actual, value);
        return std::holds_alternative<int>(r) && predicate(std::get<int>(r));
    };
    switch (op) {
    case Op::Equal:
        return valuesEqual(*actual, value);
    case Op::NotEqual:
        return !valuesEqual(*actual, value);
    case Op::Less:
        return ordered([](int c) { return c < 0; });
    case Op::LessOrEqual:
        return ordered([](int c) { return c <= 0; });
    case Op::Greater:
        return ordered([](int c) { return c > 0; });
    case Op::GreaterOrEqual:
        return ordered([](int c) { return c >= 0; });
    case Op::Contains:
        return truth(valuesContain(*actual, value));
    case Op::StartsWith:
        return truth(valuesStartWith(*actual, value));
    case Op::EndsWith:
        return truth(valuesEndWith(*actual, value));
    default:
        return false;
    }
}

SpecifierPtr Specifier::property(SpecifierPtr container, QString term) {
    auto s = std::make_shared<Specifier>();
    s->container = std::move(container);
    s->form = Form::Property;
    s->term = std::move(term);
    return s;
}

// Stores index and key whatever the form is; describe() reads only the one its form uses. The
// filter stays empty.
SpecifierPtr Specifier::element(SpecifierPtr container, Form form, QString term, qint64 index,
                                QString key) {
    auto s = std::make_shared<Specifier>();
    s->container = std::move(container);
    s->form = form;
    s->term = std::move(term);
    s->index = index;
    s->key = std::move(key);
    return s;
}

// A property `name` whose container is index -2 of `track` gives `name of track -2`.
QString Specifier::describe() const {
    QString own;
    switch (form) {
    case Form::Property:
        own = term;
        break;
    case Form::Index:
        own = term + QLatin1Char(' ') + QString::number(index);
        break;
    case Form::Name:
        own = term + QLatin1Char(' ') + literalForm(Descriptor::text(key));
        break;
    case Form::Id:
        own = term + QLatin1String(" id ") + literalForm(Descriptor::text(key));
        break;
    case Form::Every:
        own = QLatin1String("every ") + term;
        break;
    }
    // Only marks that a filter exists; its condition is not spelled out.
    if (filter) own += QStringLiteral(" whose …");
    if (container) own += QLatin1String(" of ") + container->describe();
    return own;
}

} // namespace kelo::script
