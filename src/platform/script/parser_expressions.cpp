/*
 * Builds expression trees by recursive descent, with one method per precedence level, each calling
 * the next tighter one. Binding tightens from `or` through `and`, `not`, comparisons, `as`, `&`,
 * sums, products and `^` to signs and references. Left-associative levels loop and make the tree
 * so far the left child of the next node, while `not`, `^` and signs recurse. The methods share
 * one token position and one depth counter, which DepthGuard raises for recursion and ChainGuard
 * for loops. Errors leave as exceptions, and the unique_ptr owners then free the partly built
 * nodes.
 */
#include "platform/script/parser_state.h"

namespace kelo::script {

using namespace ast;

// ---- expressions

namespace {
ExprPtr binary(Op op, ExprPtr left, ExprPtr right) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Binary;
    // Must be read before `left` is moved into the items. An expression spread over several lines
    // therefore reports the line of its leftmost operand.
    e->line = left->line;
    e->op = op;
    e->items.push_back(std::move(left));
    e->items.push_back(std::move(right));
    return e;
}
} // namespace

// `a or b and c` becomes Or(a, And(b, c)), because parseAnd takes in the whole `b and c` before
// this loop looks for another `or`.
ExprPtr Parser::parseExpression() {
    DepthGuard guard(*this);
    ExprPtr left = parseAnd();
    // Links stay counted while later right operands are parsed, so nesting inside the third
    // operand adds to the two links before it.
    ChainGuard chain(*this);
    while (isWord("or")) {
        chain.link();
        advance();
        left = binary(Op::Or, std::move(left), parseAnd());
    }
    return left;
}

ExprPtr Parser::parseAnd() {
    ExprPtr left = parseNot();
    ChainGuard chain(*this);
    while (isWord("and")) {
        chain.link();
        advance();
        left = binary(Op::And, std::move(left), parseNot());
    }
    return left;
}

ExprPtr Parser::parseNot() {
    if (isWord("not")) {
        DepthGuard guard(*this);
        // Made before advance() so that the node carries the line of `not` itself.
        auto e = makeExpr(Expr::Kind::Unary);
        advance();
        e->op = Op::Not;
        // Recursing here accepts `not not a`. Since the operand goes on to parseComparison, `not a
        // = b` is Not(Equal(a, b)).
        e->items.push_back(parseNot());
        return e;
    }
    return parseComparison();
}

// Consumes an operator and returns it, or returns nullopt with the position unchanged, which is
// how parseComparison knows that its chain has ended.
std::optional<Op> Parser::comparisonOperator() {
    const Token& t = peek();
    if (t.type == Token::Type::Symbol) {
        static const QHash<QString, Op> symbols = {
            {QStringLiteral("="), Op::Equal},           {QStringLiteral("≠"), Op::NotEqual},
            {QStringLiteral("<>"), Op::NotEqual},       {QStringLiteral("<"), Op::Less},
            {QStringLiteral(">"), Op::Greater},         {QStringLiteral("≤"), Op::LessOrEqual},
            {QStringLiteral("<="), Op::LessOrEqual},    {QStringLiteral("≥"), Op::GreaterOrEqual},
            {QStringLiteral(">="), Op::GreaterOrEqual},
        };
        const auto found = symbols.find(t.text);
        if (found == symbols.end()) return std::nullopt;
        advance();
        return found.value();
    }
    // Checks the whole phrase before consuming any of it, so a failed attempt leaves the tokens
    // for the next one. With `is less than 3`, the phrase `is less than or equal to` fails at `or`
    // and the shorter `is less than` can still match.
    auto words = [this](std::initializer_list<const char*> list) {
        qsizetype i = 0;
        for (const char* w : list)
            if (!isWord(w, i++)) return false;
        for (qsizetype k = 0; k < qsizetype(list.size()); ++k)
            advance();
        return true;
    };
    // Longer phrases have to come before their own prefixes. If `is not` were tried first, `equal
    // to` would be left behind as the start of the right operand. `is not in` has no entry of its
    // own: it matches as `is not`, and the `in` that follows turns it into IsNotIn.
    if (words({"is", "not", "equal", "to"}) || words({"is", "not"}) ||
        words({"does", "not", "equal"}))
        return words({"in"}) ? Op::IsNotIn : Op::NotEqual;
    if (words({"is", "equal", "to"}) || words({"equals"})) return Op::Equal;
    if (words({"is", "less", "than", "or", "equal", "to"})) return Op::LessOrEqual;
    if (words({"is", "greater", "than", "or", "equal", "to"})) return Op::GreaterOrEqual;
    if (words({"is", "less", "than"}) || words({"comes", "before"})) return Op::Less;
    if (words({"is", "greater", "than"}) || words({"comes", "after"})) return Op::Greater;
    if (words({"is", "in"}) || words({"is", "contained", "by"})) return Op::IsIn;
    // Bare `is` has to stay below the other phrases that begin with it, or `x is in y` would
    // become an equality with `in` as its operand.
    if (words({"is"})) return Op::Equal;
    if (words({"contains"})) return Op::Contains;
    if (words({"does", "not", "contain"})) return Op::NotContains;
    if (words({"starts", "with"}) || words({"begins", "with"})) return Op::StartsWith;
    if (words({"ends", "with"})) return Op::EndsWith;
    return std::nullopt;
}

ExprPtr Parser::parseComparison() {
    ExprPtr left = parseCoercion();
    ChainGuard chain(*this);
    for (;;) {
        // `exists` is a postfix here: it wraps what stands to its left and takes no right operand.
        // The prefix form is handled in parseLanguageCommand.
        if (isWord("exists")) {
            chain.link();
            auto e = makeExpr(Expr::Kind::Exists);
            advance();
            e->items.push_back(std::move(left));
            left = std::move(e);
            continue;
        }
        const std::optional<Op> op = comparisonOperator();
        if (!op) return left;
        chain.link();
        left = binary(*op, std::move(left), parseCoercion());
    }
}

// `as` binds looser than `&` and arithmetic but tighter than comparison, so `1 + 2 as text = "3"`
// is Equal(Coerce(Add(1, 2)), "3"). Commands parse their operands at this level, which leaves
// comparisons outside them.
ExprPtr Parser::parseCoercion() {
    ExprPtr left = parseConcat();
    ChainGuard chain(*this);
    while (isWord("as")) {
        chain.link();
        advance();
        auto e = makeExpr(Expr::Kind::Coerce);
        static const char* const classes[][2] = {
            {"unicode", "text"}, {"text", nullptr},   {"string", nullptr},  {"integer", nullptr},
            {"real", nullptr},   {"number", nullptr}, {"boolean", nullptr}, {"list", nullptr},
        };
        bool found = false;
        for (const auto& c : classes) {
            // The second word is checked only for entries that have one; a null there marks a
            // one-word class.
            if (isWord(c[0]) && (!c[1] || isWord(c[1], 1))) {
                advance();
                if (c[1]) advance();
                const QString name = QString::fromLatin1(c[1] ? c[1] : c[0]);
                // `string` is stored as `text`, so the tree has one spelling for both.
                e->term = name == QLatin1String("string") ? QStringLiteral("text") : name;
                found = true;
                break;
            }
        }
        if (!found)
            fail(QStringLiteral("Expected a class name but found %1.").arg(describe(peek())));
        e->items.push_back(std::move(left));
        left = std::move(e);
    }
    return left;
}

ExprPtr Parser::parseConcat() {
    ExprPtr left = parseAdditive();
    ChainGuard chain(*this);
    while (isSymbol("&")) {
        chain.link();
        advance();
        left = binary(Op::Concat, std::move(left), parseAdditive());
    }
    return left;
}

ExprPtr Parser::parseAdditive() {
    ExprPtr left = parseMultiplicative();
    ChainGuard chain(*this);
    for (;;) {
        // Counted once here for both operators, before the token is consumed, so a depth error
        // carries the operator's line.
        if (isSymbol("+") || isSymbol("-")) chain.link();
        if (isSymbol("+")) {
            advance();
            left = binary(Op::Add, std::move(left), parseMultiplicative());
        } else if (isSymbol("-")) {
            advance();
            // Folding to the left makes `10 - 4 - 3` into (10 - 4) - 3, which is 3; recursing on
            // the right would give 9.
            left = binary(Op::Subtract, std::move(left), parseMultiplicative());
        } else {
            return left;
        }
    }
}

ExprPtr Parser::parseMultiplicative() {
    ExprPtr left = parsePower();
    ChainGuard chain(*this);
    for (;;) {
        Op op;
        if (isSymbol("*"))
            op = Op::Multiply;
        else if (isSymbol("/") || isSymbol("÷"))
            op = Op::Divide;
        else if (isWord("div"))
            op = Op::IntDivide;
        else if (isWord("mod"))
            op = Op::Modulo;
        else
            return left;
        chain.link();
        advance();
        left = binary(op, std::move(left), parsePower());
    }
}

// Right-associative: `2 ^ 3 ^ 2` is 2 ^ (3 ^ 2). The base comes from parseUnary, so `-2 ^ 2` is
// Power(Negate(2), 2).
ExprPtr Parser::parsePower() {
    ExprPtr base = parseUnary();
    if (isSymbol("^")) {
        DepthGuard guard(*this);
        advance();
        return binary(Op::Power, std::move(base), parsePower());
    }
    return base;
}

ExprPtr Parser::parseUnary() {
    if (isSymbol("-") || isSymbol("+")) {
        DepthGuard guard(*this);
        // The sign must be remembered before advance() moves past it. A plus sign adds no node,
        // and its operand is returned as it is.
        const bool negate = isSymbol("-");
        auto e = makeExpr(Expr::Kind::Unary);
        advance();
        ExprPtr operand = parseUnary();
        if (!negate) return operand;
        e->op = Op::Negate;
        e->items.push_back(std::move(operand));
        return e;
    }
    return parseReference();
}

// A primary with its `of` chain and `whose` filter.
ExprPtr Parser::parseReference(bool outermost) {
    // Each `of` recurses into this method, so a long container chain counts as nesting too.
    DepthGuard guard(*this);
    ExprPtr head = parsePrimary();
    // A plain word before `of` names a property, e.g. a record's own label.
    if (head->kind == Expr::Kind::Variable && isWord("of")) {
        head->kind = Expr::Kind::Reference;
        head->form = RefForm::Property;
        head->term = head->name;
    }
    if (head->kind == Expr::Kind::Reference && (isWord("of") || isWord("in"))) {
        advance();
        ExprPtr container = parseReference(false);
        Expr* innermost = head.get();
        // A parenthesised head may already have containers. In `(name of file 1) of folder 2` the
        // walk goes from `name` to `file 1` and hangs `folder 2` there, as if the parentheses were
        // absent.
        while (innermost->container)
            innermost = innermost->container.get();
        innermost->container = std::move(container);
    }
    // Containers are parsed with `outermost` false and leave `whose` alone, so the filter is
    // attached once the whole chain exists. In `name of every file of folder 1 whose ...` the walk
    // skips the property `name` and puts the filter on `every file`.
    if (outermost && (isWord("whose") || isWord("where"))) {
        advance();
        Expr* element = head.get();
        while (element &&
               (element->kind != Expr::Kind::Reference || element->form == RefForm::Property))
            element = element->container.get();
        // The walk ends in null when the chain holds nothing but properties and non-references,
        // such as a text literal. An element takes one filter at most.
        if (!element || element->filter) fail(QStringLiteral("“whose” needs elements to filter."));
        element->filter = parseExpression();
    }
    return head;
}

// Tells without consuming anything whether an operand can begin here, which parseElementSelector
// and parseCommand need for their optional parts.
bool Parser::startsExpression() const {
    const Token& t = peek();
    switch (t.type) {
    case Token::Type::Integer:
    case Token::Type::Real:
    case Token::Type::Text:
        return true;
    case Token::Type::Symbol:
        return t.text == QLatin1String("(") || t.text == QLatin1String("{") ||
               t.text == QLatin1String("-");
    case Token::Type::Word:
        // Terms are tested before reserved words, in the same order as parsePrimary, so a term
        // that is also a reserved word still counts.
        if (terms().match(tokens_, pos_)) return true;
        if (!isReserved(t.text)) return true;
        for (const char* w :
             {"not",    "true",     "false", "every", "get",    "count", "exists", "application",
              "round",  "missing",  "first", "last",  "second", "third", "make",   "duplicate",
              "delete", "linefeed", "tab",   "space", "quote",  "pi"})
            if (isWord(w)) return true;
        return false;
    default:
        return false;
    }
}

} // namespace kelo::script
