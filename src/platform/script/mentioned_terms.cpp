/*
 * Walks a syntax tree depth first and lists the terms it names. The add() overloads call one
 * another for blocks, statements and expressions, and note() filters what they find.
 */
#include "platform/script/mentioned_terms.h"

#include <QSet>

namespace kelo::script::ast {

namespace {

class Collector {
public:
    QStringList terms;

    void add(const Block& block) {
        for (const StmtPtr& stmt : block)
            add(*stmt);
    }

private:
    void add(const Stmt& stmt) {
        for (const ExprPtr* expr : {&stmt.expr, &stmt.target, &stmt.to, &stmt.by, &stmt.number})
            add(*expr);
        for (const ExprPtr& condition : stmt.conditions)
            add(condition);
        for (const Block& block : stmt.blocks)
            add(block);
        add(stmt.body);
        add(stmt.handler);
    }

    void add(const ExprPtr& expr) {
        // Optional parts of a statement or expression are null when absent.
        if (!expr) return;
        // For other kinds, `name` is not a term; a variable's name belongs to the script.
        if (expr->kind == Expr::Kind::Command) note(expr->name);
        note(expr->term);
        for (const ExprPtr& item : expr->items)
            add(item);
        add(expr->selector);
        add(expr->filter);
        add(expr->container);
    }

    void note(const QString& term) {
        // The set answers repeats quickly, while the list keeps the order.
        if (term.isEmpty() || seen_.contains(term)) return;
        seen_.insert(term);
        terms.append(term);
    }

    QSet<QString> seen_;
};

} // namespace

QStringList mentionedTerms(const Block& block) {
    Collector collector;
    collector.add(block);
    return collector.terms;
}

} // namespace kelo::script::ast
