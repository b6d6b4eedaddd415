#include "platform/script/parser_state.h"

#include <QSet>
#include <numbers>

namespace kelo::script {

using namespace ast;

namespace {

constexpr int maximumDepth = 200;

const TermTable& builtInTerms() {
    static const TermTable table([] {
        Terminology t;
        t.elements = {{QStringLiteral("item"), QStringLiteral("items")}};
        return t;
    }());
    return table;
}

struct OrdinalWord {
    const char* word;
    qint64 index;
};
constexpr OrdinalWord ordinals[] = {
    {"first", 1},   {"second", 2}, {"third", 3}, {"fourth", 4}, {"fifth", 5}, {"sixth", 6},
    {"seventh", 7}, {"eighth", 8}, {"ninth", 9}, {"tenth", 10}, {"last", -1}, {"front", 1},
};

} // namespace

Parser::Parser(const QList<Token>& tokens, const Environment& environment)
    : tokens_(tokens), environment_(environment) {
    termStack_.push_back(
        std::shared_ptr<const TermTable>(&builtInTerms(), [](const TermTable*) {}));
}

Parser::DepthGuard::DepthGuard(Parser& p) : parser(p) {
    if (++parser.depth_ > maximumDepth) {
        --parser.depth_;
        parser.fail(QStringLiteral("The script is nested too deeply."));
    }
}

void Parser::pushTerms(const Application* application) {
    if (!application) {
        termStack_.push_back(termStack_.front());
        return;
    }
    auto found = tables_.find(application);
    if (found == tables_.end()) {
        Terminology merged = application->terminology();
        merged.elements.append({QStringLiteral("item"), QStringLiteral("items")});
        found = tables_.insert(application, std::make_shared<const TermTable>(merged));
    }
    termStack_.push_back(found.value());
}

// ---- tokens

const Token& Parser::peek(qsizetype ahead) const {
    const qsizetype i = std::min(pos_ + ahead, tokens_.size() - 1);
    return tokens_.at(i);
}

const Token& Parser::advance() {
    const Token& t = tokens_.at(pos_);
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
}

bool Parser::atStatementEnd() const {
    const Token::Type t = peek().type;
    return t == Token::Type::LineEnd || t == Token::Type::End || isWord("end") || isWord("else") ||
           (isWord("on") && isWord("error", 1));
}

bool Parser::isWord(const char* word, qsizetype ahead) const {
    const Token& t = peek(ahead);
    return t.type == Token::Type::Word &&
           t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool Parser::isSymbol(const char* symbol) const {
    const Token& t = peek();
    return t.type == Token::Type::Symbol && t.text == QString::fromUtf8(symbol);
}

void Parser::expectWord(const char* word) {
    if (!isWord(word))
        fail(QStringLiteral("Expected “%1” but found %2.")
                 .arg(QLatin1String(word), describe(peek())));
    advance();
}

void Parser::expectSymbol(const char* symbol) {
    if (!isSymbol(symbol))
        fail(QStringLiteral("Expected “%1” but found %2.")
                 .arg(QString::fromUtf8(symbol), describe(peek())));
    advance();
}

QString Parser::expectVariableName() {
    if (peek().type != Token::Type::Word || isReserved(peek().text) || terms().match(tokens_, pos_))
        fail(QStringLiteral("Expected a variable name but found %1.").arg(describe(peek())));
    return advance().text;
}

void Parser::skipLineEnds() {
    while (peek().type == Token::Type::LineEnd)
        advance();
}

bool Parser::isReserved(const QString& word) {
    static const QSet<QString> reserved = {
        QStringLiteral("tell"),     QStringLiteral("to"),        QStringLiteral("end"),
        QStringLiteral("if"),       QStringLiteral("then"),      QStringLiteral("else"),
        QStringLiteral("try"),      QStringLiteral("on"),        QStringLiteral("error"),
        QStringLiteral("repeat"),   QStringLiteral("with"),      QStringLiteral("in"),
        QStringLiteral("from"),     QStringLiteral("by"),        QStringLiteral("times"),
        QStringLiteral("while"),    QStringLiteral("until"),     QStringLiteral("exit"),
        QStringLiteral("set"),      QStringLiteral("return"),    QStringLiteral("of"),
        QStringLiteral("whose"),    QStringLiteral("where"),     QStringLiteral("and"),
        QStringLiteral("or"),       QStringLiteral("not"),       QStringLiteral("is"),
        QStringLiteral("as"),       QStringLiteral("contains"),  QStringLiteral("does"),
        QStringLiteral("equals"),   QStringLiteral("div"),       QStringLiteral("mod"),
        QStringLiteral("every"),    QStringLiteral("true"),      QStringLiteral("false"),
        QStringLiteral("get"),      QStringLiteral("count"),     QStringLiteral("exists"),
        QStringLiteral("delete"),   QStringLiteral("duplicate"), QStringLiteral("make"),
        QStringLiteral("new"),      QStringLiteral("round"),     QStringLiteral("application"),
        QStringLiteral("named"),    QStringLiteral("id"),        QStringLiteral("number"),
        QStringLiteral("starts"),   QStringLiteral("begins"),    QStringLiteral("ends"),
        QStringLiteral("comes"),    QStringLiteral("missing"),   QStringLiteral("first"),
        QStringLiteral("last"),     QStringLiteral("second"),    QStringLiteral("third"),
        QStringLiteral("fourth"),   QStringLiteral("fifth"),     QStringLiteral("sixth"),
        QStringLiteral("seventh"),  QStringLiteral("eighth"),    QStringLiteral("ninth"),
        QStringLiteral("tenth"),    QStringLiteral("front"),     QStringLiteral("rounding"),
        QStringLiteral("linefeed"), QStringLiteral("tab"),       QStringLiteral("space"),
        QStringLiteral("quote"),    QStringLiteral("pi"),
    };
    return reserved.contains(word.toLower());
}

QString Parser::describe(const Token& t) {
    switch (t.type) {
    case Token::Type::End:
        return QStringLiteral("end of script");
    case Token::Type::LineEnd:
        return QStringLiteral("end of line");
    case Token::Type::Text:
        return QStringLiteral("a text literal");
    default:
        return QStringLiteral("“%1”").arg(t.text);
    }
}

void Parser::fail(const QString& message) const {
    throw SyntaxError{message, peek().line};
}

ExprPtr Parser::makeExpr(Expr::Kind kind) const {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->line = peek().line;
    return e;
}

// ---- expressions

namespace {
ExprPtr binary(Op op, ExprPtr left, ExprPtr right) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Binary;
    e->line = left->line;
    e->op = op;
    e->items.push_back(std::move(left));
    e->items.push_back(std::move(right));
    return e;
}
} // namespace

ExprPtr Parser::parseExpression() {
    DepthGuard guard(*this);
    ExprPtr left = parseAnd();
    while (isWord("or")) {
        advance();
        left = binary(Op::Or, std::move(left), parseAnd());
    }
    return left;
}

ExprPtr Parser::parseAnd() {
    ExprPtr left = parseNot();
    while (isWord("and")) {
        advance();
        left = binary(Op::And, std::move(left), parseNot());
    }
    return left;
}

ExprPtr Parser::parseNot() {
    if (isWord("not")) {
        DepthGuard guard(*this);
        auto e = makeExpr(Expr::Kind::Unary);
        advance();
        e->op = Op::Not;
        e->items.push_back(parseNot());
        return e;
    }
    return parseComparison();
}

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
    auto words = [this](std::initializer_list<const char*> list) {
        qsizetype i = 0;
        for (const char* w : list)
            if (!isWord(w, i++)) return false;
        for (qsizetype k = 0; k < qsizetype(list.size()); ++k)
            advance();
        return true;
    };
    if (words({"is", "not", "equal", "to"}) || words({"is", "not"}) ||
        words({"does", "not", "equal"}))
        return words({"in"}) ? Op::IsNotIn : Op::NotEqual;
    if (words({"is", "equal", "to"}) || words({"equals"})) return Op::Equal;
    if (words({"is", "less", "than", "or", "equal", "to"})) return Op::LessOrEqual;
    if (words({"is", "greater", "than", "or", "equal", "to"})) return Op::GreaterOrEqual;
    if (words({"is", "less", "than"}) || words({"comes", "before"})) return Op::Less;
    if (words({"is", "greater", "than"}) || words({"comes", "after"})) return Op::Greater;
    if (words({"is", "in"}) || words({"is", "contained", "by"})) return Op::IsIn;
    if (words({"is"})) return Op::Equal;
    if (words({"contains"})) return Op::Contains;
    if (words({"does", "not", "contain"})) return Op::NotContains;
    if (words({"starts", "with"}) || words({"begins", "with"})) return Op::StartsWith;
    if (words({"ends", "with"})) return Op::EndsWith;
    return std::nullopt;
}

ExprPtr Parser::parseComparison() {
    ExprPtr left = parseCoercion();
    for (;;) {
        if (isWord("exists")) {
            auto e = makeExpr(Expr::Kind::Exists);
            advance();
            e->items.push_back(std::move(left));
            left = std::move(e);
            continue;
        }
        const std::optional<Op> op = comparisonOperator();
        if (!op) return left;
        left = binary(*op, std::move(left), parseCoercion());
    }
}

ExprPtr Parser::parseCoercion() {
    ExprPtr left = parseConcat();
    while (isWord("as")) {
        advance();
        auto e = makeExpr(Expr::Kind::Coerce);
        static const char* const classes[][2] = {
            {"unicode", "text"}, {"text", nullptr},   {"string", nullptr},  {"integer", nullptr},
            {"real", nullptr},   {"number", nullptr}, {"boolean", nullptr}, {"list", nullptr},
        };
        bool found = false;
        for (const auto& c : classes) {
            if (isWord(c[0]) && (!c[1] || isWord(c[1], 1))) {
                advance();
                if (c[1]) advance();
                const QString name = QString::fromLatin1(c[1] ? c[1] : c[0]);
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
    while (isSymbol("&")) {
        advance();
        left = binary(Op::Concat, std::move(left), parseAdditive());
    }
    return left;
}

ExprPtr Parser::parseAdditive() {
    ExprPtr left = parseMultiplicative();
    for (;;) {
        if (isSymbol("+")) {
            advance();
            left = binary(Op::Add, std::move(left), parseMultiplicative());
        } else if (isSymbol("-")) {
            advance();
            left = binary(Op::Subtract, std::move(left), parseMultiplicative());
        } else {
            return left;
        }
    }
}

ExprPtr Parser::parseMultiplicative() {
    ExprPtr left = parsePower();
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
        advance();
        left = binary(op, std::move(left), parsePower());
    }
}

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
        while (innermost->container)
            innermost = innermost->container.get();
        innermost->container = std::move(container);
    }
    if (outermost && (isWord("whose") || isWord("where"))) {
        advance();
        Expr* element = head.get();
        while (element &&
               (element->kind != Expr::Kind::Reference || element->form == RefForm::Property))
            element = element->container.get();
        if (!element || element->filter) fail(QStringLiteral("“whose” needs elements to filter."));
        element->filter = parseExpression();
    }
    return head;
}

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

ExprPtr Parser::parsePrimary() {
    const Token& t = peek();
    switch (t.type) {
    case Token::Type::Integer: {
        auto e = makeExpr(Expr::Kind::Literal);
        bool ok = false;
        const qint64 value = t.text.toLongLong(&ok);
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
            skipLineEnds();
            ExprPtr inner = parseExpression();
            skipLineEnds();
            expectSymbol(")");
            return inner;
        }
        if (t.text == QLatin1String("{")) return parseBraces();
        fail(QStringLiteral("Expected an expression but found %1.").arg(describe(t)));
    case Token::Type::Word:
        break;
    default:
        fail(QStringLiteral("Expected an expression but found %1.").arg(describe(t)));
    }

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
        advance();
        return literal(Descriptor());
    }
    if (isWord("application")) {
        auto e = makeExpr(Expr::Kind::Application);
        advance();
        e->items.push_back(parsePrimary());
        return e;
    }
    if (isWord("every")) {
        advance();
        const auto match = terms().match(tokens_, pos_);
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
    auto command = [this](Expr::Kind kind) {
        auto e = makeExpr(kind);
        advance();
        return e;
    };
    if (isWord("get")) {
        auto e = command(Expr::Kind::Get);
        e->items.push_back(parseCoercion());
        return e;
    }
    if (isWord("count")) {
        auto e = command(Expr::Kind::Count);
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
        e->items.push_back(parseCoercion());
        return e;
    }
    if (isWord("make")) {
        auto e = command(Expr::Kind::Make);
        expectWord("new");
        const auto match = terms().match(tokens_, pos_);
        if (!match || match->category != TermTable::Category::Element)
            fail(QStringLiteral("Expected a class name but found %1.").arg(describe(peek())));
        for (int i = 0; i < match->words; ++i)
            advance();
        e->term = match->term;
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
            if (e->term == QLatin1String("to")) e->term.clear();
        }
        return e;
    }
    if (isReserved(t.text))
        fail(QStringLiteral("Expected an expression but found %1.").arg(describe(t)));
    auto e = makeExpr(Expr::Kind::Variable);
    e->name = advance().text;
    return e;
}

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
        e->selector = isSymbol("-") ? parseUnary() : parsePrimary();
    } else {
        e->form = RefForm::Class;
    }
    return e;
}

ExprPtr Parser::parseCommand(const TermTable::Match& match) {
    auto e = makeExpr(Expr::Kind::Command);
    e->name = match.term;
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
    const bool record = labelAhead() > 0;
    if (record) e->kind = Expr::Kind::Record;
    for (;;) {
        skipLineEnds();
        if (record) {
            const int words = labelAhead();
            if (words == 0)
                fail(QStringLiteral("Expected a label but found %1.").arg(describe(peek())));
            const auto match = terms().match(tokens_, pos_);
            QString label = match ? match->term : peek().text;
            for (int i = 0; i < words; ++i)
                advance();
            advance(); // :
            e->labels.push_back(label);
        }
        e->items.push_back(parseExpression());
        skipLineEnds();
        if (isSymbol(",")) {
            advance();
            continue;
        }
        expectSymbol("}");
        return e;
    }
}

} // namespace kelo::script
