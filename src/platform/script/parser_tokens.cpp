/*
 * Holds the parser's shared state handling: the token position, the nesting depth, the stack of
 * terminologies and the raising of errors. The grammar methods look ahead with peek() and isWord()
 * and move on only through advance(), so testing a token never consumes it. terms() answers from
 * the top of the stack, which makes the meaning of a word depend on the surrounding tell block.
 * Errors are thrown from fail(), and the depth guards restore the counter as the stack unwinds.
 */
#include "platform/script/parser_state.h"

#include <QSet>

namespace kelo::script {

using namespace ast;

namespace {

// Limits the parser's own recursion and the depth of the tree it builds. A pair of parentheses
// uses two levels, one in parseExpression and one in parseReference.
constexpr int maximumDepth = 200;

// The terminology outside any known application, where `item` and `items` are the only terms.
const TermTable& builtInTerms() {
    static const TermTable table([] {
        Terminology t;
        t.elements = {{QStringLiteral("item"), QStringLiteral("items")}};
        return t;
    }());
    return table;
}

} // namespace

// The token list and the environment are held by reference and must outlive the parser. The list
// needs at least one token, because peek() falls back on the last one.
Parser::Parser(const QList<Token>& tokens, const Environment& environment)
    : tokens_(tokens), environment_(environment) {
    // The built-in table is a static object, so its shared_ptr gets a deleter that does nothing.
    termStack_.push_back(
        std::shared_ptr<const TermTable>(&builtInTerms(), [](const TermTable*) {}));
}

Parser::DepthGuard::DepthGuard(Parser& p) : parser(p) {
    if (++parser.depth_ > maximumDepth) {
        // A constructor that throws gets no destructor call, so the increment has to be undone by
        // hand.
        --parser.depth_;
        parser.fail(QStringLiteral("The script is nested too deeply."));
    }
}

void Parser::ChainGuard::link() {
    // Tests before counting, because the guard already exists and its destructor gives back
    // exactly `links` levels. At depth 199 a link still succeeds; at 200 it fails.
    if (parser.depth_ + 1 > maximumDepth)
        parser.fail(QStringLiteral("The script is nested too deeply."));
    ++parser.depth_;
    ++links;
}

// A null application pushes the built-in table again, so each push can be paired with a
// popTerms().
void Parser::pushTerms(const Application* application) {
    if (!application) {
        termStack_.push_back(termStack_.front());
        return;
    }
    // Tables are cached by application pointer, so repeated tell blocks for one application build
    // its table once.
    auto found = tables_.find(application);
    if (found == tables_.end()) {
        Terminology merged = application->terminology();
        // Added to a copy of the application's terminology, so `item` keeps working inside its
        // tell blocks.
        merged.elements.append({QStringLiteral("item"), QStringLiteral("items")});
        found = tables_.insert(application, std::make_shared<const TermTable>(merged));
    }
    termStack_.push_back(found.value());
}

// ---- tokens

const Token& Parser::peek(qsizetype ahead) const {
    // Looking past the end gives the last token again: with 5 tokens, position 3 and ahead 4, the
    // index is 4.
    const qsizetype i = std::min(pos_ + ahead, tokens_.size() - 1);
    return tokens_.at(i);
}

// Returns the token being left. On the last token the position stays put, so a loop must test the
// token type to stop.
const Token& Parser::advance() {
    const Token& t = tokens_.at(pos_);
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
}

// `end`, `else` and `on error` also close a statement, which lets one stand on the same line
// before them. `on` alone does not.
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
    // Decoded as UTF-8 because symbols such as ÷ take more than one byte.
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
    // Terms are refused as well as reserved words: parsePrimary looks terms up first, so a
    // variable with such a name could not be read back.
    if (peek().type != Token::Type::Word || isReserved(peek().text) || terms().match(tokens_, pos_))
        fail(QStringLiteral("Expected a variable name but found %1.").arg(describe(peek())));
    return advance().text;
}

void Parser::skipLineEnds() {
    while (peek().type == Token::Type::LineEnd)
        advance();
}

// Words that matter only inside a phrase, such as `less`, `than` or `index`, are absent and stay
// usable as variable names.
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
    // Reports the line of the current token, so callers must fail before they advance past the
    // offending one.
    throw SyntaxError{message, peek().line};
}

// Takes the line of the current token; call it before advance() to record the line of the keyword
// or operator itself.
ExprPtr Parser::makeExpr(Expr::Kind kind) const {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->line = peek().line;
    return e;
}

} // namespace kelo::script
