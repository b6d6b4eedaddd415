/*
 * Parses the smallest units of an expression: literals, parentheses, lists and records,
 * application terms, ordinals, commands and variables. parsePrimary chooses by token type and, for
 * words, asks the current terminology first, then the built-in words, and takes what remains as a
 * variable. Matched terms go on to parseTermReference, parseElementSelector or parseCommand, which
 * start at the token after the term. Operands lead back into the expression levels, so the two
 * sets of methods are mutually recursive. `of` and `whose` are left to parseReference, the caller
 * of most primaries.
 */
#include "platform/script/parser_state.h"

#include <numbers>

namespace kelo::script {

using namespace ast;

namespace {

// `index` counts from 1 at the front, and -1 stands for the last element, so `first` and `front`
// give the same reference.
struct OrdinalWord {
    const char* word;
    qint64 index;
};
constexpr OrdinalWord ordinals[] = {
    {"first", 1},   {"second", 2}, {"third", 3}, {"fourth", 4}, {"fifth", 5}, {"sixth", 6},
    {"seventh", 7}, {"eighth", 8}, {"ninth", 9}, {"tenth", 10}, {"last", -1}, {"front", 1},
};

} // namespace

ExprPtr Parser::parsePrimary() {
    // Stays valid after advance(), because it refers into the token list and not to the position.
    const Token& t = peek();
    switch (t.type) {
    case Token::Type::Integer: {
        auto e = makeExpr(Expr::Kind::Literal);
        bool ok = false;
        const qint64 value = t.text.toLongLong(&ok);
        // Whole numbers beyond 64 bits become reals: 9223372036854775807 is still an integer,
        // 9223372036854775808 is not.
        e->literal = ok ? Descriptor::integer(value) : Descriptor::real(t.text.toDouble());
        advance();
        return e;
    }
    case Token::Type::Real: {
        auto e = makeExpr(Expr::Kind::Literal);
        e->literal = Descriptor::real(t.text.toDouble());
        advance();
        return e;
    }
    case Token::Type::Text: {
        auto e = makeExpr(Expr::Kind::Literal);
        e->literal = Descriptor::text(t.text);
        advance();
        return e;
    }
    case Token::Type::Symbol:
        if (t.text == QLatin1String("(")) {
            advance();
            // Line ends are dropped just inside the parentheses, so the content may stand on lines
            // of its own.
            skipLineEnds();
            ExprPtr inner = parseExpression();
            skipLineEnds();
            expectSymbol(")");
            // The parentheses leave no node behind, so parseReference can still extend a reference
            // that was written inside them.
            return inner;
        }
        if (t.text == QLatin1String("{")) return parseBraces();
        fail(QStringLiteral("Expected an expression but found %1.").arg(describe(t)));
    case Token::Type::Word:
        break;
    default:
        fail(QStringLiteral("Expected an expression but found %1.").arg(describe(t)));
    }

    // This lookup comes before the built-in words, so inside a tell block an application's own
    // term wins over a language word with the same spelling.
    if (const auto match = terms().match(tokens_, pos_)) {
        for (int i = 0; i < match->words; ++i)
            advance();
        if (match->category == TermTable::Category::Command) return parseCommand(*match);
        if (match->category == TermTable::Category::Constant) {
            auto e = makeExpr(Expr::Kind::Literal);
            e->literal = Descriptor::constant(match->term);
            return e;
        }
        return parseTermReference(*match);
    }

    auto literal = [this](Descriptor value) {
        auto e = makeExpr(Expr::Kind::Literal);
        e->literal = std::move(value);
        advance();
        return e;
    };
    if (isWord("true")) return literal(Descriptor::boolean(true));
    if (isWord("false")) return literal(Descriptor::boolean(false));
    if (isWord("linefeed")) return literal(Descriptor::text(QStringLiteral("\n")));
    if (isWord("tab")) return literal(Descriptor::text(QStringLiteral("\t")));
    if (isWord("space")) return literal(Descriptor::text(QStringLiteral(" ")));
    if (isWord("quote")) return literal(Descriptor::text(QStringLiteral("\"")));
    if (isWord("pi")) return literal(Descriptor::real(std::numbers::pi));
    if (isWord("missing") && isWord("value", 1)) {
        // Steps over `missing`; the advance() inside `literal` then steps over `value`.
        advance();
        return literal(Descriptor());
    }
    if (isWord("application")) {
        auto e = makeExpr(Expr::Kind::Application);
        advance();
        // Takes just one primary, so in `application "X" & "Y"` the `&` stays outside the
        // application node.
        e->items.push_back(parsePrimary());
        return e;
    }
    if (isWord("every")) {
        advance();
        const auto match = terms().match(tokens_, pos_);
        // Singular and plural are both accepted after `every`, and both give the Every form.
        if (!match || (match->category != TermTable::Category::Element &&
                       match->category != TermTable::Category::ElementPlural))
            fail(QStringLiteral("Expected a class name but found %1.").arg(describe(peek())));
        for (int i = 0; i < match->words; ++i)
            advance();
        auto e = makeExpr(Expr::Kind::Reference);
        e->form = RefForm::Every;
        e->term = match->term;
        return e;
    }
    for (const OrdinalWord& o : ordinals) {
        if (!isWord(o.word)) continue;
        // Looks one token ahead, before the ordinal is consumed, so the error is reported on the
        // ordinal's line. `last item` gives the Index form with ordinal -1 and no selector.
        const auto match = terms().match(tokens_, pos_ + 1);
        if (!match || match->category != TermTable::Category::Element)
            fail(QStringLiteral("Expected a class name after “%1”.").arg(QLatin1String(o.word)));
        advance();
        for (int i = 0; i < match->words; ++i)
            advance();
        auto e = makeExpr(Expr::Kind::Reference);
        e->form = RefForm::Index;
        e->term = match->term;
        e->ordinal = o.index;
        return e;
    }
    // Must run before the reserved-word check, since `get`, `count` and the other command words
    // are reserved. A null result has consumed nothing, so `t` is still the current token below.
    if (ExprPtr e = parseLanguageCommand()) return e;
    if (isReserved(t.text))
        fail(QStringLiteral("Expected an expression but found %1.").arg(describe(t)));
    auto e = makeExpr(Expr::Kind::Variable);
    e->name = advance().text;
    return e;
}

// Expects an element or property term, as parsePrimary has already dealt with commands and
// constants. A plural needs no selector: `items of x` means the same as `every item of x`.
ExprPtr Parser::parseTermReference(const TermTable::Match& match) {
    auto e = makeExpr(Expr::Kind::Reference);
    e->term = match.term;
    if (match.category == TermTable::Category::Property) {
        e->form = RefForm::Property;
        return e;
    }
    if (match.category == TermTable::Category::ElementPlural) {
        e->form = RefForm::Every;
        return e;
    }
    return parseElementSelector(std::move(e));
}

// Reads what picks the element: `item id 5`, `item named "a"`, `item index 2` or plain `item 3`.
// When none of these follows, as in `item of x`, the form is Class and the selector stays null.
ExprPtr Parser::parseElementSelector(ExprPtr e) {
    if (isWord("id")) {
        advance();
        e->form = RefForm::Id;
        e->selector = parseUnary();
    } else if (isWord("named")) {
        advance();
        e->form = RefForm::Name;
        e->selector = parseUnary();
    } else if (peek().type == Token::Type::Word && isWord("index") &&
               !terms().match(tokens_, pos_)) {
        advance();
        e->form = RefForm::Index;
        e->selector = parseUnary();
    } else if (startsExpression() && !(peek().type == Token::Type::Word &&
                                       (isReserved(peek().text) || terms().match(tokens_, pos_)))) {
        e->form = RefForm::Select;
        // Reads one primary, or a signed one, so `item 3 + 1` is (item 3) + 1 and a computed
        // position needs parentheses: `item (n + 1)`.
        e->selector = isSymbol("-") ? parseUnary() : parsePrimary();
    } else {
        e->form = RefForm::Class;
    }
    return e;
}

ExprPtr Parser::parseCommand(const TermTable::Match& match) {
    auto e = makeExpr(Expr::Kind::Command);
    e->name = match.term;
    // The argument is optional. The end of the statement is tested first because
    // startsExpression() accepts any term, even one spelled like `end` or `else`. parseCoercion
    // keeps comparisons outside, so `cmd x = 3` compares the command's result.
    if (!atStatementEnd() && startsExpression()) e->items.push_back(parseCoercion());
    return e;
}

ExprPtr Parser::parseBraces() {
    auto e = makeExpr(Expr::Kind::List);
    advance(); // {
    skipLineEnds();
    if (isSymbol("}")) {
        advance();
        return e;
    }
    // A record when the first item is a label followed by a colon.
    auto labelAhead = [this]() -> int {
        if (peek().type != Token::Type::Word) return 0;
        const auto match = terms().match(tokens_, pos_);
        const int words = match ? match->words : 1;
        return peek(words).type == Token::Type::Symbol && peek(words).text == QLatin1String(":")
                   ? words
                   : 0;
    };
    // The first item decides for the whole literal: after `{a: 1` each further item needs a label,
    // and after `{1` a colon is a syntax error.
    const bool record = labelAhead() > 0;
    if (record) e->kind = Expr::Kind::Record;
    for (;;) {
        skipLineEnds();
        if (record) {
            const int words = labelAhead();
            if (words == 0)
                fail(QStringLiteral("Expected a label but found %1.").arg(describe(peek())));
            const auto match = terms().match(tokens_, pos_);
            // A label that matches a term is stored as that term, not as the source spells it.
            QString label = match ? match->term : peek().text;
            for (int i = 0; i < words; ++i)
                advance();
            advance(); // :
            // Labels and items grow together, so labels[i] belongs to items[i]. `{a: 1, b: 2}`
            // gives the labels a, b and the items 1, 2.
            e->labels.push_back(label);
        }
        e->items.push_back(parseExpression());
        skipLineEnds();
        if (isSymbol(",")) {
            advance();
            // Another item must follow a comma: `{1,}` fails in parseExpression when it meets the
            // brace.
            continue;
        }
        expectSymbol("}");
        return e;
    }
}

// The language's own commands: get, count, exists, delete, duplicate, make, round. Null when the
// next word is none of them.
ExprPtr Parser::parseLanguageCommand() {
    auto command = [this](Expr::Kind kind) {
        auto e = makeExpr(kind);
        advance();
        return e;
    };
    // The operands here are parsed by parseCoercion, so `count x > 3` is Greater(Count(x), 3).
    if (isWord("get")) {
        auto e = command(Expr::Kind::Get);
        e->items.push_back(parseCoercion());
        return e;
    }
    if (isWord("count")) {
        auto e = command(Expr::Kind::Count);
        // The `of` is optional, and dropping it makes `count of x` and `count x` the same tree.
        if (isWord("of")) advance();
        e->items.push_back(parseCoercion());
        return e;
    }
    if (isWord("exists")) {
        auto e = command(Expr::Kind::Exists);
        e->items.push_back(parseCoercion());
        return e;
    }
    if (isWord("delete")) {
        auto e = command(Expr::Kind::Delete);
        e->items.push_back(parseCoercion());
        return e;
    }
    if (isWord("duplicate")) {
        auto e = command(Expr::Kind::Duplicate);
        e->items.push_back(parseCoercion());
        expectWord("to");
        // Items hold the source first and the destination second.
        e->items.push_back(parseCoercion());
        return e;
    }
    if (isWord("make")) {
        auto e = command(Expr::Kind::Make);
        expectWord("new");
        const auto match = terms().match(tokens_, pos_);
        // Only a singular class name fits here; `make new items` is rejected.
        if (!match || match->category != TermTable::Category::Element)
            fail(QStringLiteral("Expected a class name but found %1.").arg(describe(peek())));
        for (int i = 0; i < match->words; ++i)
            advance();
        e->term = match->term;
        // Both words must be present before either is consumed. Without them the items stay empty.
        if (isWord("with") && isWord("properties", 1)) {
            advance();
            advance();
            e->items.push_back(parseCoercion());
        }
        return e;
    }
    if (isWord("round")) {
        auto e = command(Expr::Kind::Round);
        e->items.push_back(parseCoercion());
        if (isWord("rounding")) {
            advance();
            static const char* const directions[][3] = {
                {"up", nullptr, nullptr},   {"down", nullptr, nullptr}, {"toward", "zero", nullptr},
                {"to", "nearest", nullptr}, {"as", "taught", "in"},
            };
            bool found = false;
            for (const auto& d : directions) {
                if (isWord(d[0]) && (!d[1] || isWord(d[1], 1)) && (!d[2] || isWord(d[2], 2))) {
                    const int n = d[2] ? 4 : (d[1] ? 2 : 1);
                    // Keeps the first word as the direction, so `toward zero` is stored as
                    // `toward`.
                    e->term = QString::fromLatin1(d[0]);
                    for (int i = 0; i < n; ++i)
                        advance();
                    if (d[2]) e->term = QStringLiteral("as taught in school");
                    found = true;
                    break;
                }
            }
            if (!found)
                fail(QStringLiteral("Expected a rounding direction but found %1.")
                         .arg(describe(peek())));
            // `to nearest` is stored as an empty term, the same as when no direction is given.
            if (e->term == QLatin1String("to")) e->term.clear();
        }
        return e;
    }
    return nullptr;
}

} // namespace kelo::script
