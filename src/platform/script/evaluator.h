#pragma once

#include "platform/script/application.h"
#include "platform/script/syntax_tree.h"

#include <QHash>
#include <variant>
#include <vector>

namespace kelo::script {

// Runs one syntax tree against the applications of an environment. One object per run, used by
// the thread that runs the script.
class Evaluator {
public:
    explicit Evaluator(Environment& environment) : environment_(environment) {}

    std::variant<Descriptor, Failure> run(const ast::Program& program);

private:
    // A value as an expression yields it: resolved, or still a reference into an application.
    struct Value {
        Descriptor value;
        SpecifierPtr reference; // set: not yet resolved
        Application* application = nullptr;
    };
    struct Target {
        Application* application = nullptr;
        SpecifierPtr reference; // null: the application itself
    };
    enum class Flow { Next, Return, Exit };

    Flow runBlock(const ast::Block& block);
    Flow runStatement(const ast::Stmt& stmt);
    Flow runRepeat(const ast::Stmt& stmt);
    Flow runTry(const ast::Stmt& stmt);
    Flow runTell(const ast::Stmt& stmt);
    void runSet(const ast::Stmt& stmt);

    Value evaluate(const ast::Expr& expr);
    Descriptor resolved(const ast::Expr& expr) { return resolve(evaluate(expr)); }
    Descriptor resolve(const Value& value);
    // The value itself, unless it nests lists and records too deeply.
    static const Descriptor& shallow(const Descriptor& value);
    Value evaluateReference(const ast::Expr& expr);
    Value localReference(const ast::Expr& expr, const Descriptor& container);
    Value evaluateCommand(const ast::Expr& expr);
    Test buildTest(const ast::Expr& expr);
    Descriptor asDescriptor(const Value& value) const;
    Application* applicationFor(const Value& value, const ast::Expr& where);
    // The object a value designates, when it is (or holds) an application reference.
    std::optional<Value> referenceOf(const Value& value, const ast::Expr& where);
    Application* innermostApplication() const;
    Application* applicationOf(const Descriptor& reference) const;
    void adopt(const Descriptor& value, Application* application);

    void step();
    // A failure unwinds to the nearest `try` or ends the run; it never leaves the evaluator.
    struct Raised {
        Failure failure;
    };
    [[noreturn]] static void raise(Failure failure) { throw Raised{std::move(failure)}; }
    template <class T> static T take(Outcome<T> outcome) {
        if (auto* f = std::get_if<Failure>(&outcome)) raise(std::move(*f));
        return std::get<T>(std::move(outcome));
    }
    static void check(const std::optional<Failure>& failure) {
        if (failure) raise(*failure);
    }

    Environment& environment_;
    std::vector<Target> targets_;
    QHash<QString, Descriptor> variables_; // keys in lower case
    QHash<const Specifier*, Application*> owners_;
    std::vector<SpecifierPtr> owned_; // keeps the keys of owners_ alive
    Descriptor result_;
    qint64 steps_ = 0;
    int descent_ = 0; // expressions being evaluated, one inside the other
};

} // namespace kelo::script
