#pragma once

#include "platform/script/application.h"
#include "platform/script/lexer.h"
#include "platform/script/parser.h"
#include "platform/script/syntax_tree.h"
#include "platform/script/term_table.h"

#include <QHash>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kelo::script {

// The recursive-descent parser over one token list; throws SyntaxError, which parseScript()
// turns into a value. One object per parse.
class Parser {
public:
    Parser(const QList<Token>& tokens, const Environment& environment);

    std::unique_ptr<ast::Program> parseProgram();

    // Statements (parser.cpp)
    ast::StmtPtr parseStatement(bool inlineOnly);
    ast::Block parseBlock(std::initializer_list<const char*> terminators);
    void parseTell(ast::Stmt& stmt, bool inlineOnly);
    void parseIf(ast::Stmt& stmt, bool inlineOnly);
    void parseTry(ast::Stmt& stmt);
    void parseRepeat(ast::Stmt& stmt);
    ast::ExprPtr parseSetTarget();

    // Expressions (parser_expressions.cpp), lowest precedence first
    ast::ExprPtr parseExpression();
    ast::ExprPtr parseAnd();
    ast::ExprPtr parseNot();
    ast::ExprPtr parseComparison();
    ast::ExprPtr parseCoercion();
    ast::ExprPtr parseConcat();
    ast::ExprPtr parseAdditive();
    ast::ExprPtr parseMultiplicative();
    ast::ExprPtr parsePower();
    ast::ExprPtr parseUnary();
    ast::ExprPtr parseReference(bool outermost = true);
    ast::ExprPtr parsePrimary();
    ast::ExprPtr parseTermReference(const TermTable::Match& match);
    ast::ExprPtr parseElementSelector(ast::ExprPtr element);
    ast::ExprPtr parseCommand(const TermTable::Match& match);
    ast::ExprPtr parseLanguageCommand();
    ast::ExprPtr parseBraces();
    std::optional<ast::Op> comparisonOperator();
    bool startsExpression() const;

    // Tokens
    const Token& peek(qsizetype ahead = 0) const;
    const Token& advance();
    bool atEnd() const { return peek().type == Token::Type::End; }
    bool atStatementEnd() const;
    bool isWord(const char* word, qsizetype ahead = 0) const;
    bool isSymbol(const char* symbol) const;
    void expectWord(const char* word);
    void expectSymbol(const char* symbol);
    void expectStatementEnd();
    void expectEnd(const char* block);
    QString expectVariableName();
    void skipLineEnds();
    static bool isReserved(const QString& word);
    static QString describe(const Token& token);
    [[noreturn]] void fail(const QString& message) const;
    ast::ExprPtr makeExpr(ast::Expr::Kind kind) const;

    // Terminology of the innermost tell block that names a known application
    const TermTable& terms() const { return *termStack_.back(); }
    void pushTerms(const Application* application);
    void popTerms() { termStack_.pop_back(); }

    struct DepthGuard {
        explicit DepthGuard(Parser& parser);
        ~DepthGuard() { --parser.depth_; }
        Parser& parser;
    };
    // A chain such as a + b + c builds a tree as deep as it is long: each link counts as one
    // level of nesting until the chain ends.
    struct ChainGuard {
        explicit ChainGuard(Parser& parser) : parser(parser) {}
        ~ChainGuard() { parser.depth_ -= links; }
        void link();
        Parser& parser;
        int links = 0;
    };

private:
    const QList<Token>& tokens_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    const Environment& environment_;
    std::vector<std::shared_ptr<const TermTable>> termStack_;
    QHash<const Application*, std::shared_ptr<const TermTable>> tables_;
};

} // namespace kelo::script
