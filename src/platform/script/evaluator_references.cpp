/*
 * Builds references into applications, picks parts out of plain lists and records, and carries out
 * commands. evaluateReference() evaluates the container first and then either adds one Specifier
 * to the chain, without asking the application for anything, or hands a plain value to
 * localReference(). The chain is read only when something resolves it, or is passed whole to a
 * command in evaluateCommand(). Inside a tell, a reference without a container hangs on the
 * innermost target, and what a command returns is adopted so that later uses find its application.
 */
#include "platform/script/comparison.h"
#include "platform/script/evaluator.h"
#include "platform/script/operators.h"

#include <cmath>

namespace kelo::script {

using namespace ast;

namespace {

Failure cantGet(const QString& what) {
    return Failure{errors::missingObject, QStringLiteral("Can’t get %1.").arg(what)};
}

// Wording for error messages only: the term `item` with ordinal 2 reads "item 2".
QString describeTerm(const Expr& e) {
    switch (e.form) {
    case RefForm::Every:
        return QLatin1String("every ") + e.term;
    case RefForm::Index:
        return e.term + QLatin1Char(' ') + QString::number(e.ordinal);
    default:
        return e.term;
    }
}

// Inside a filter, a property with no container belongs to the element being tested, not to the
// tell target as it would elsewhere.
bool isCandidateProperty(const Expr& e) {
    return e.kind == Expr::Kind::Reference && e.form == RefForm::Property && !e.container;
}

// Tests keep the property on the left, so a comparison written the other way round is mirrored: `5
// < size` becomes size Greater 5. Equality reads the same both ways. Containing, starting and
// ending have no mirrored form and give nothing, as do operators that are no comparison.
std::optional<Test::Op> testOp(Op op, bool swapped) {
    switch (op) {
    case Op::Equal:
        return Test::Op::Equal;
    case Op::NotEqual:
        return Test::Op::NotEqual;
    case Op::Less:
        return swapped ? Test::Op::Greater : Test::Op::Less;
    case Op::LessOrEqual:
        return swapped ? Test::Op::GreaterOrEqual : Test::Op::LessOrEqual;
    case Op::Greater:
        return swapped ? Test::Op::Less : Test::Op::Greater;
    case Op::GreaterOrEqual:
        return swapped ? Test::Op::LessOrEqual : Test::Op::GreaterOrEqual;
    case Op::Contains:
        return swapped ? std::nullopt : std::optional(Test::Op::Contains);
    case Op::StartsWith:
        return swapped ? std::nullopt : std::optional(Test::Op::StartsWith);
    case Op::EndsWith:
        return swapped ? std::nullopt : std::optional(Test::Op::EndsWith);
    default:
        return std::nullopt;
    }
}

} // namespace

// Null when no tell is open; callers have to check.
Application* Evaluator::innermostApplication() const {
    for (auto t = targets_.rbegin(); t != targets_.rend(); ++t)
        if (t->application) return t->application;
    return nullptr;
}

// A Value with an application comes back as it is, and its reference is null when it stands for
// the application itself, so callers that need an object must test the reference too. A reference
// held in a variable or list is unwrapped and joined with its application. Nothing comes back for
// plain data.
std::optional<Evaluator::Value> Evaluator::referenceOf(const Value& value, const Expr& where) {
    if (value.application) return value;
    if (value.value.kind() == Descriptor::Kind::Reference && value.value.specifier())
        return Value{Descriptor(), value.value.specifier(), applicationFor(value, where)};
    return std::nullopt;
}

Evaluator::Value Evaluator::evaluateReference(const Expr& e) {
    std::optional<Value> container;
    if (e.container) {
        // Evaluated, not resolved: in `name of folder 1` the folder is not fetched; it becomes the
        // container of the name's specifier.
        const Value c = evaluate(*e.container);
        container = referenceOf(c, e);
        if (!container) return localReference(e, resolve(c));
    } else if (!targets_.empty()) {
        // The target's reference is null when the tell addresses the application itself, which
        // makes the new specifier the outermost of its chain.
        container = Value{Descriptor(), targets_.back().reference, targets_.back().application};
    } else {
        raise(cantGet(describeTerm(e)));
    }
    if (!container->application) raise(cantGet(describeTerm(e)));

    auto made = std::make_shared<Specifier>();
    made->container = container->reference;
    made->term = e.term;
    switch (e.form) {
    case RefForm::Property:
        made->form = Specifier::Form::Property;
        break;
    case RefForm::Select: {
        const Descriptor selector = resolved(*e.selector);
        // The form is known only now, from the selector's type: `folder "a"` asks by name and
        // `folder 3` by position. A text selector stays a name even if it looks like a number.
        if (selector.kind() == Descriptor::Kind::Text) {
            made->form = Specifier::Form::Name;
            made->key = selector.stringValue();
        } else {
            made->form = Specifier::Form::Index;
            made->index = take(coerce(selector, QStringLiteral("integer"))).integerValue();
        }
        break;
    }
    case RefForm::Index:
        made->form = Specifier::Form::Index;
        // The number goes to the application as written, without a range check, since only the
        // application knows how many elements there are. Without a selector, the ordinal from the
        // syntax tree is used.
        made->index =
            e.selector
                ? take(coerce(resolved(*e.selector), QStringLiteral("integer"))).integerValue()
                : e.ordinal;
        break;
    case RefForm::Name:
        made->form = Specifier::Form::Name;
        made->key = take(coerce(resolved(*e.selector), QStringLiteral("text"))).stringValue();
        break;
    case RefForm::Id:
        made->form = Specifier::Form::Id;
        made->key = take(coerce(resolved(*e.selector), QStringLiteral("text"))).stringValue();
        break;
    case RefForm::Every:
        made->form = Specifier::Form::Every;
        break;
    case RefForm::Class:
        raise(Failure{errors::notUnderstood,
                      QStringLiteral("“%1” needs an index or a name here.").arg(e.term)});
    }
    // The values in the filter are computed here, once, while the reference is built, and not
    // again for each element.
    if (e.filter) made->filter = buildTest(*e.filter);
    return Value{Descriptor(), made, container->application};
}

// Reads from data the script already holds, so the result has no reference and cannot be the
// target of a `set` or `delete`. Lists offer `length` and `item`, records their fields; everything
// else raises.
Evaluator::Value Evaluator::localReference(const Expr& e, const Descriptor& container) {
    const QString where = describeTerm(e) + QLatin1String(" of ") + literalForm(container);
    if (e.filter)
        raise(Failure{errors::notUnderstood,
                      QStringLiteral("Can’t filter %1.").arg(literalForm(container))});
    if (e.form == RefForm::Property) {
        // A record without the field falls through to the error below, because `length` is
        // answered for lists only.
        if (container.kind() == Descriptor::Kind::Record)
            if (auto field = container.field(e.term)) return Value{*field, nullptr, nullptr};
        if (e.term.compare(QLatin1String("length"), Qt::CaseInsensitive) == 0 &&
            container.kind() == Descriptor::Kind::List)
            return Value{Descriptor::integer(container.count()), nullptr, nullptr};
        raise(cantGet(where));
    }
    if (e.term != QLatin1String("item") || container.kind() != Descriptor::Kind::List)
        raise(cantGet(where));
    // Every item of a list is the list itself, so no new one is built.
    if (e.form == RefForm::Every) return Value{container, nullptr, nullptr};
    qint64 index = e.ordinal;
    if (e.selector)
        index = take(coerce(resolved(*e.selector), QStringLiteral("integer"))).integerValue();
    // Kept for the error message, which should show the index the script gave and not the one
    // counted from the front.
    const qint64 written = index;
    // Negative indexes count from the end. In a list of 3, -1 becomes 3 and -3 becomes 1, while -4
    // becomes 0 and is refused below, as is a plain 0. In an empty list no index passes.
    if (index < 0) index += container.count() + 1;
    if (index < 1 || index > container.count())
        raise(cantGet(QStringLiteral("item %1 of %2").arg(written).arg(literalForm(container))));
    return Value{*container.at(int(index)), nullptr, nullptr};
}

// Turns a filter expression into a tree of tests that the application can apply to its elements.
// `and`, `or` and `not` become inner nodes by recursion; a leaf compares one property of the
// element with a fixed value. What does not fit this shape raises instead of being dropped, so a
// filter never matches more than was written.
Test Evaluator::buildTest(const Expr& e) {
    if (e.kind == Expr::Kind::Binary && (e.op == Op::And || e.op == Op::Or)) {
        Test t;
        t.op = e.op == Op::And ? Test::Op::And : Test::Op::Or;
        t.operands.push_back(buildTest(*e.items[0]));
        t.operands.push_back(buildTest(*e.items[1]));
        return t;
    }
    if (e.kind == Expr::Kind::Unary && e.op == Op::Not) {
        Test t;
        t.op = Test::Op::Not;
        t.operands.push_back(buildTest(*e.items[0]));
        return t;
    }
    if (isCandidateProperty(e)) {
        // A bare property, as in `whose visible`, is tested against true.
        Test t;
        t.property = e.term;
        t.value = Descriptor::boolean(true);
        return t;
    }
    if (e.kind == Expr::Kind::Binary) {
        const bool leftIsProperty = isCandidateProperty(*e.items[0]);
        const bool rightIsProperty = isCandidateProperty(*e.items[1]);
        // Exactly one side must be a property of the element. With two there is no fixed value to
        // compare with, and with none there is nothing to test.
        if (leftIsProperty != rightIsProperty) {
            // There is no test for "does not contain", so it is built as Contains and wrapped in
            // Not below.
            const Op op = e.op == Op::NotContains ? Op::Contains : e.op;
            if (const auto mapped = testOp(op, rightIsProperty)) {
                Test t;
                t.op = *mapped;
                t.property = (leftIsProperty ? e.items[0] : e.items[1])->term;
                // The other side may itself be a reference with a container; it is read now, so
                // the test holds data.
                t.value = resolved(*(leftIsProperty ? e.items[1] : e.items[0]));
                if (e.op != Op::NotContains) return t;
                Test negated;
                negated.op = Test::Op::Not;
                negated.operands.push_back(std::move(t));
                return negated;
            }
        }
    }
    raise(Failure{errors::notUnderstood, QStringLiteral("Can’t understand this “whose” test.")});
}

Evaluator::Value Evaluator::evaluateCommand(const Expr& e) {
    auto local = [](Descriptor d) { return Value{std::move(d), nullptr, nullptr}; };
    // For commands that act on an object: plain data and the application itself are refused. The
    // returned Value has both its reference and its application set, which the callers use
    // unchecked.
    auto required = [&](const Value& v, const char* command) {
        auto r = referenceOf(v, e);
        if (!r || !r->reference)
            raise(Failure{
                errors::notUnderstood,
                QStringLiteral("Can’t %1 %2.").arg(QLatin1String(command), literalForm(v.value))});
        return *r;
    };
    switch (e.kind) {
    case Expr::Kind::Command: {
        std::optional<Descriptor> direct;
        Application* app = innermostApplication();
        if (!e.items.empty()) {
            const Value v = evaluate(*e.items[0]);
            if (auto r = referenceOf(v, e); r && r->reference) {
                // The parameter is passed on as a reference, unread, so the command can act on the
                // object itself. Its own application receives the command, even inside a tell to
                // another one.
                direct = Descriptor::reference(r->reference);
                app = r->application;
            } else {
                direct = resolve(v);
            }
        } else if (!targets_.empty() && targets_.back().reference) {
            // A command without a parameter acts on the tell target. When that is the application
            // itself, no direct parameter is passed.
            direct = Descriptor::reference(targets_.back().reference);
        }
        if (!app)
            raise(Failure{errors::notUnderstood,
                          QStringLiteral("“%1” is not understood here.").arg(e.name)});
        Descriptor result = take(app->command(e.name, direct));
        // References in the result are recorded as this application's, so they still work after
        // the tell has ended.
        adopt(result, app);
        return local(result);
    }
    case Expr::Kind::Get:
        return local(resolved(*e.items[0]));
    case Expr::Kind::Count: {
        const Value v = evaluate(*e.items[0]);
        // Counting every element is left to the application, which spares fetching them all. Other
        // references are resolved and their contents counted.
        if (v.reference && v.reference->form == Specifier::Form::Every)
            return local(Descriptor::integer(take(v.application->count(*v.reference))));
        const Descriptor d = resolve(v);
        switch (d.kind()) {
        case Descriptor::Kind::List:
            return local(Descriptor::integer(d.count()));
        case Descriptor::Kind::Text:
            // Counts UTF-16 units, as QString does, so a character outside the basic plane, such
            // as most emoji, counts as 2.
            return local(Descriptor::integer(d.stringValue().size()));
        case Descriptor::Kind::Record:
            return local(Descriptor::integer(d.fields().size()));
        default:
            raise(Failure{errors::cantMakeType,
                          QStringLiteral("Can’t count %1.").arg(literalForm(d))});
        }
    }
    case Expr::Kind::Exists: {
        const Value v = evaluate(*e.items[0]);
        // A reference is put to the application without reading it, so a missing object gives
        // false where resolving it would raise. Anything else already has its value and exists.
        if (auto r = referenceOf(v, e); r && r->reference)
            return local(Descriptor::boolean(take(r->application->exists(*r->reference))));
        return local(Descriptor::boolean(true));
    }
    case Expr::Kind::Delete: {
        const Value r = required(evaluate(*e.items[0]), "delete");
        check(r.application->remove(*r.reference));
        return local(Descriptor());
    }
    case Expr::Kind::Duplicate: {
        const Value source = required(evaluate(*e.items[0]), "duplicate");
        const Value destination = required(evaluate(*e.items[1]), "duplicate to");
        // The source's application does the work and becomes the owner of references in the
        // result.
        Descriptor result =
            take(source.application->duplicate(*source.reference, *destination.reference));
        adopt(result, source.application);
        return local(result);
    }
    case Expr::Kind::Make: {
        Application* app = innermostApplication();
        if (!app)
            raise(Failure{errors::notUnderstood, QStringLiteral("“make” is not understood here.")});
        // Leaving out the properties means an empty record, so the application gets a record in
        // either case.
        const Descriptor properties =
            e.items.empty() ? Descriptor::record({}) : resolved(*e.items[0]);
        if (properties.kind() != Descriptor::Kind::Record)
            raise(Failure{
                errors::cantMakeType,
                QStringLiteral("Can’t make %1 into type record.").arg(literalForm(properties))});
        Descriptor result = take(app->make(e.term, properties));
        adopt(result, app);
        return local(result);
    }
    case Expr::Kind::Round:
        return local(take(roundNumber(resolved(*e.items[0]), e.term)));
    default:
        raise(Failure{errors::notUnderstood, QStringLiteral("Unknown expression.")});
    }
}

} // namespace kelo::script
