/*
 * Walks a syntax tree statement by statement and computes values as it goes, talking to
 * applications only where a reference must be read, set or given a command. Each statement returns
 * a Flow, so `exit` and `return` climb out through the blocks as return values, while failures
 * climb as a thrown Raised until a `try` or run() catches them. Expressions yield a Value that may
 * still be an unread reference; resolve() turns it into data. The stack of tell targets, the
 * variables, the last result and the step count are shared by all of these methods and last for
 * the whole run.
 */
#include "platform/script/evaluator.h"

#include "platform/script/comparison.h"
#include "platform/script/operators.h"

namespace kelo::script {

using namespace ast;

namespace {

// Bounds the work of one run, so that a script that never ends fails instead of hanging.
constexpr qint64 maximumSteps = 5'000'000;
// Bounds how deeply lists and records nest, so that copying, comparing and freeing a value
// cannot exhaust the stack.
constexpr int maximumNesting = 1000;
// Bounds how deeply expressions are descended, for the same reason.
constexpr int maximumDescent = 1000;

// Counts one level of descent into an expression for as long as it lives.
class Descent {
public:
    // Pre-increment yields the counter itself, so one expression both counts the level and binds
    // depth_ to the caller's int.
    explicit Descent(int& depth) : depth_(++depth) {}
    // Runs during unwinding too, so after a `try` catches a failure from deep inside an expression
    // the count is back where it was.
    ~Descent() { --depth_; }
    Descent(const Descent&) = delete;
    Descent& operator=(const Descent&) = delete;
    bool tooDeep() const { return depth_ > maximumDescent; }

private:
    int& depth_;
};

// Variable names ignore case: `Total` and `total` share one entry. Each insert and lookup in
// variables_ has to go through here.
QString key(const QString& name) {
    return name.toLower();
}

} // namespace

// The count is never reset, so once it passes the limit every further call raises again.
void Evaluator::step() {
    if (++steps_ > maximumSteps)
        raise(Failure{errors::general, QStringLiteral("The script ran for too many steps.")});
}

// The answer is result_, which expression, `set` and `return` statements overwrite as they run; a
// script that runs none of them yields an empty Descriptor. Memory running out becomes an ordinary
// failure here, and no `try` of the script sees it, since runTry() catches only Raised.
std::variant<Descriptor, Failure> Evaluator::run(const Program& program) {
    try {
        runBlock(program.body);
        return result_;
    } catch (const Raised& r) {
        return r.failure;
    } catch (const std::bad_alloc&) {
        return Failure{errors::general, QStringLiteral("Out of memory.")};
    }
}

Evaluator::Flow Evaluator::runBlock(const Block& block) {
    for (const StmtPtr& stmt : block) {
        const Flow flow = runStatement(*stmt);
        // Anything but Next skips the rest of this block and is handed up unchanged; runRepeat()
        // consumes Exit, and Return goes on to the top.
        if (flow != Flow::Next) return flow;
    }
    return Flow::Next;
}

Evaluator::Flow Evaluator::runStatement(const Stmt& stmt) {
    step();
    switch (stmt.kind) {
    case Stmt::Kind::Expression:
        result_ = resolve(evaluate(*stmt.expr));
        return Flow::Next;
    case Stmt::Kind::Set:
        runSet(stmt);
        return Flow::Next;
    case Stmt::Kind::Return:
        result_ = stmt.expr ? resolved(*stmt.expr) : Descriptor();
        return Flow::Return;
    case Stmt::Kind::If:
        for (size_t i = 0; i < stmt.blocks.size(); ++i) {
            // An `else` is a block without a condition: with two conditions and three blocks,
            // index 2 is past the conditions and is taken outright. Conditions after the first
            // true one are not evaluated.
            const bool taken =
                i >= stmt.conditions.size() || take(truthOf(resolved(*stmt.conditions[i])));
            if (taken) return runBlock(stmt.blocks[i]);
        }
        return Flow::Next;
    case Stmt::Kind::Tell:
        return runTell(stmt);
    case Stmt::Kind::Try:
        return runTry(stmt);
    case Stmt::Kind::Exit:
        return Flow::Exit;
    case Stmt::Kind::Error: {
        // Without an expression the message stays unset, which runTry() later turns into an empty
        // text; a missing number becomes the general error at once.
        Failure failure;
        if (stmt.expr)
            failure.message =
                take(coerce(resolved(*stmt.expr), QStringLiteral("text"))).stringValue();
        if (stmt.number) {
            const Descriptor n = take(coerce(resolved(*stmt.number), QStringLiteral("integer")));
            failure.number = n.integerValue();
        } else {
            failure.number = errors::general;
        }
        raise(failure);
    }
    default:
        return runRepeat(stmt);
    }
}

void Evaluator::runSet(const Stmt& stmt) {
    // The value is computed before the target is looked at, so a failure in it leaves the target
    // untouched. Reading the old value in the expression works for the same reason: `set n to n +
    // 1`.
    const Descriptor value = resolved(*stmt.expr);
    if (stmt.target->kind == Expr::Kind::Variable) {
        variables_.insert(key(stmt.target->name), value);
        result_ = value;
        return;
    }
    // The target is evaluated but not resolved, because the application needs the reference to
    // write to, not the present contents. Items of a list and fields of a record come back without
    // a reference and are refused below.
    const Value target = evaluate(*stmt.target);
    if (!target.reference)
        raise(
            Failure{errors::cantMakeType, QStringLiteral("Can’t set %1 to %2.")
                                              .arg(literalForm(target.value), literalForm(value))});
    check(target.application->set(*target.reference, value));
    result_ = value;
}

Evaluator::Flow Evaluator::runTell(const Stmt& stmt) {
    const Value target = evaluate(*stmt.expr);
    Target t;
    if (target.application) {
        t = Target{target.application, target.reference};
    } else if (target.value.kind() == Descriptor::Kind::Reference) {
        // A variable can hold a reference fetched earlier, which carries no application in its
        // Value, so the owner is looked up. This happens before the push, so the search sees only
        // the enclosing tells.
        t = Target{applicationFor(target, *stmt.expr), target.value.specifier()};
    } else {
        raise(Failure{errors::notUnderstood,
                      QStringLiteral("Can’t tell %1 anything.").arg(literalForm(target.value))});
    }
    targets_.push_back(t);
    // Uses the local copy t rather than targets_.back(), as nested tells may move the vector's
    // elements while the body runs.
    t.application->tellStarted(stmt.bodyTerms);
    Flow flow;
    try {
        flow = runBlock(stmt.body);
    } catch (...) {
        // The block's own error wins over one from ending it.
        targets_.pop_back();
        // The outcome is deliberately not checked, as raising it would replace the error being
        // passed on.
        t.application->tellEnded();
        throw;
    }
    targets_.pop_back();
    // The target is popped before this check, so a failure from ending the block does not leave it
    // on the stack.
    check(t.application->tellEnded());
    return flow;
}

Evaluator::Flow Evaluator::runTry(const Stmt& stmt) {
    const size_t depth = targets_.size();
    try {
        return runBlock(stmt.body);
    } catch (const Raised& r) {
        // Drops targets pushed since the `try` began, so the handler speaks to the same target as
        // the code around it.
        targets_.resize(depth);
        // Running out of steps cannot be caught, or a loop around a `try` could swallow the
        // failure and its handler would start with no steps left.
        if (steps_ > maximumSteps) throw;
        if (!stmt.hasHandler) return Flow::Next;
        if (!stmt.errorVariable.isEmpty())
            variables_.insert(key(stmt.errorVariable),
                              Descriptor::text(r.failure.message.value_or(QString())));
        if (!stmt.numberVariable.isEmpty())
            variables_.insert(key(stmt.numberVariable),
                              Descriptor::integer(r.failure.number.value_or(errors::general)));
        // The handler runs outside the C++ try, so a failure raised in it goes to the next
        // enclosing `try`.
        return runBlock(stmt.handler);
    }
}

Evaluator::Flow Evaluator::runRepeat(const Stmt& stmt) {
    // Runs one round and returns nothing when the loop should go on. Exit becomes Next, so it ends
    // only the innermost loop; Return is passed on. The step is counted here as well as in
    // runStatement(), so a loop with an empty body still reaches the limit.
    auto body = [&]() -> std::optional<Flow> {
        step();
        const Flow flow = runBlock(stmt.body);
        if (flow == Flow::Exit) return Flow::Next;
        if (flow == Flow::Return) return Flow::Return;
        return std::nullopt;
    };
    switch (stmt.kind) {
    case Stmt::Kind::RepeatIn: {
        // The list is fetched once and kept in a local, so assigning to the variable it came from
        // does not change the rounds to come.
        Descriptor list = resolved(*stmt.expr);
        if (list.kind() != Descriptor::Kind::List)
            list = take(coerce(list, QStringLiteral("list")));
        for (const Descriptor& item : list.items()) {
            variables_.insert(key(stmt.variable), item);
            if (auto flow = body()) return *flow;
        }
        return Flow::Next;
    }
    case Stmt::Kind::RepeatFromTo: {
        // Start, end and step are evaluated once, before the first round, so changing their
        // sources in the body has no effect.
        const Descriptor from = take(coerce(resolved(*stmt.expr), QStringLiteral("number")));
        const Descriptor to = take(coerce(resolved(*stmt.to), QStringLiteral("number")));
        const Descriptor by = stmt.by ? take(coerce(resolved(*stmt.by), QStringLiteral("number")))
                                      : Descriptor::integer(1);
        if (by == Descriptor::integer(0))
            raise(Failure{errors::general, QStringLiteral("A repeat step of zero never ends.")});
        // The counter is separate from the script's variable, so the body may assign to that
        // variable without disturbing the count.
        Descriptor i = from;
        const bool up = take(valuesOrder(by, Descriptor::integer(0))) > 0;
        for (;;) {
            const int c = take(valuesOrder(i, to));
            // Tested before the variable is set. From 1 to 10 by 4 runs with 1, 5 and 9, then
            // stops at 13 and leaves the variable at 9. From 5 to 1 with the default step of 1
            // runs no round at all.
            if (up ? c > 0 : c < 0) return Flow::Next;
            variables_.insert(key(stmt.variable), i);
            if (auto flow = body()) return *flow;
            i = take(applyBinary(Op::Add, i, by));
        }
    }
    case Stmt::Kind::RepeatWhile:
        for (;;) {
            const bool condition = take(truthOf(resolved(*stmt.expr)));
            // `while` has until false and stops on a false condition; `until` has it true and
            // stops on a true one. Both test first, so either may run no round.
            if (condition == stmt.until) return Flow::Next;
            if (auto flow = body()) return *flow;
        }
    case Stmt::Kind::RepeatTimes: {
        const qint64 times =
            take(coerce(resolved(*stmt.expr), QStringLiteral("integer"))).integerValue();
        // Zero or a negative number runs no round.
        for (qint64 n = 0; n < times; ++n)
            if (auto flow = body()) return *flow;
        return Flow::Next;
    }
    default:
        // Ends only through `exit`, `return` or a failure, the step limit included.
        for (;;)
            if (auto flow = body()) return *flow;
    }
}

// ---- values

Descriptor Evaluator::resolve(const Value& value) {
    if (!value.reference) return shallow(value.value);
    // The depth is checked before adopt(), whose recursion into nested lists it bounds. shallow()
    // returns a reference to its argument; the temporary lives until the end of this statement, by
    // which time got holds a copy.
    Descriptor got = shallow(take(value.application->get(*value.reference)));
    adopt(got, value.application);
    return got;
}

const Descriptor& Evaluator::shallow(const Descriptor& value) {
    if (value.depth() > maximumNesting)
        raise(Failure{errors::general, QStringLiteral("Lists and records nest too deeply.")});
    return value;
}

void Evaluator::adopt(const Descriptor& value, Application* application) {
    if (value.kind() == Descriptor::Kind::Reference && value.specifier()) {
        // Owners are found by the specifier's address, so it must stay alive as long as the entry:
        // a freed address could be reused by another specifier, which would then seem to belong to
        // this application.
        owners_.insert(value.specifier().get(), application);
        owned_.push_back(value.specifier());
    } else if (value.kind() == Descriptor::Kind::List) {
        for (const Descriptor& item : value.items())
            adopt(item, application);
    }
}

Application* Evaluator::applicationOf(const Descriptor& reference) const {
    if (reference.kind() != Descriptor::Kind::Reference) return nullptr;
    return owners_.value(reference.specifier().get(), nullptr);
}

// Looks for the application from the surest source to the weakest: the one the value carries, the
// one recorded when the reference was fetched, then that of the innermost tell. It raises when all
// three are missing, so the result is never null.
Application* Evaluator::applicationFor(const Value& value, const Expr& where) {
    if (value.application) return value.application;
    if (Application* owner = applicationOf(value.value)) return owner;
    for (auto t = targets_.rbegin(); t != targets_.rend(); ++t)
        if (t->application) return t->application;
    Q_UNUSED(where);
    raise(Failure{errors::missingObject,
                  QStringLiteral("Can’t get %1.").arg(literalForm(value.value))});
}

Descriptor Evaluator::asDescriptor(const Value& value) const {
    return value.reference ? Descriptor::reference(value.reference) : value.value;
}

Evaluator::Value Evaluator::evaluate(const Expr& e) {
    const Descent descent(descent_);
    if (descent.tooDeep())
        raise(Failure{errors::general, QStringLiteral("The expression is nested too deeply.")});
    switch (e.kind) {
    case Expr::Kind::Literal:
        return Value{e.literal, nullptr, nullptr};
    case Expr::Kind::List: {
        QList<Descriptor> items;
        items.reserve(qsizetype(e.items.size()));
        // Each item is resolved here, in order, so the list holds what references stood for at
        // this moment and later changes in the application do not show in it.
        for (const ExprPtr& item : e.items)
            items.append(resolved(*item));
        return Value{Descriptor::list(items), nullptr, nullptr};
    }
    case Expr::Kind::Record: {
        QList<Descriptor::Field> fields;
        for (size_t i = 0; i < e.items.size(); ++i)
            fields.append({e.labels[i], resolved(*e.items[i])});
        return Value{Descriptor::record(fields), nullptr, nullptr};
    }
    case Expr::Kind::Variable: {
        const auto found = variables_.constFind(key(e.name));
        if (found == variables_.constEnd())
            raise(Failure{errors::undefinedVariable,
                          QStringLiteral("The variable %1 is not defined.").arg(e.name)});
        return Value{found.value(), nullptr, nullptr};
    }
    case Expr::Kind::Application: {
        const QString name = resolved(*e.items[0]).stringValue();
        Application* app = environment_.find(name);
        if (!app)
            raise(Failure{errors::missingObject, QStringLiteral("Can’t get application %1.")
                                                     .arg(literalForm(Descriptor::text(name)))});
        // The application itself: its object model with no specifier.
        return Value{Descriptor(), nullptr, app};
    }
    case Expr::Kind::Reference:
        return evaluateReference(e);
    case Expr::Kind::Unary: {
        if (e.op == Op::Not)
            return Value{Descriptor::boolean(!take(truthOf(resolved(*e.items[0])))), nullptr,
                         nullptr};
        return Value{take(negate(resolved(*e.items[0]))), nullptr, nullptr};
    }
    case Expr::Kind::Binary: {
        if (e.op == Op::And || e.op == Op::Or) {
            const bool left = take(truthOf(resolved(*e.items[0])));
            // The right side is left alone when the left one decides: `false and x` is false even
            // if x is undefined.
            if (e.op == Op::And ? !left : left)
                return Value{Descriptor::boolean(left), nullptr, nullptr};
            return Value{Descriptor::boolean(take(truthOf(resolved(*e.items[1])))), nullptr,
                         nullptr};
        }
        const Descriptor left = resolved(*e.items[0]);
        const Descriptor right = resolved(*e.items[1]);
        // Comparing nested lists counts against the step limit like the script's own steps.
        ComparisonBudget budget(std::max<qint64>(maximumSteps - steps_, 0));
        Outcome<Descriptor> outcome = applyBinary(e.op, left, right);
        // Charged before take(), which may throw, so a comparison that fails still costs the steps
        // it used.
        steps_ += budget.used();
        return Value{take(std::move(outcome)), nullptr, nullptr};
    }
    case Expr::Kind::Coerce:
        return Value{take(coerce(resolved(*e.items[0]), e.term)), nullptr, nullptr};
    default:
        return evaluateCommand(e);
    }
}

} // namespace kelo::script
