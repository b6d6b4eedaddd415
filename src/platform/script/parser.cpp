/*
 * Turns script text into a tree of statements by recursive descent. parseScript() tokenizes first,
 * then parseProgram() reads statements through parseStatement(), which hands each block keyword to
 * its own method, and those call back for nested statements. They share the token position and the
 * stack of terms in scope. Syntax errors travel as exceptions up to parseScript(), which returns
 * them as values.
 */
#include "platform/script/parser.h"

#include "platform/script/lexer.h"
#include "platform/script/mentioned_terms.h"
#include "platform/script/parser_state.h"

namespace kelo::script {

using namespace ast;

// Statements. Expressions are in parser_expressions.cpp.

Block Parser::parseBlock(std::initializer_list<const char*> terminators) {
    Block block;
    for (;;) {
        skipLineEnds();
        // Checked before the terminators and the next statement, so a block without its "end" is
        // reported instead of looping.
        if (atEnd()) fail(QStringLiteral("Expected “end” but found end of script."));
        for (const char* t : terminators)
            if (isWord(t)) return block;
        block.push_back(parseStatement(false));
    }
}

void Parser::expectStatementEnd() {
    if (peek().type == Token::Type::LineEnd || peek().type == Token::Type::End) return;
    fail(QStringLiteral("Expected end of line but found %1.").arg(describe(peek())));
}

void Parser::expectEnd(const char* block) {
    expectWord("end");
    // The block's name after "end" is optional: both "end" and "end tell" close a tell.
    if (isWord(block)) advance();
    expectStatementEnd();
}

// `inlineOnly` marks a statement that follows "to" or "then" on the same line. It leaves the line
// end unread, because the outermost statement on that line checks it.
StmtPtr Parser::parseStatement(bool inlineOnly) {
    DepthGuard guard(*this);
    auto stmt = std::make_unique<Stmt>();
    stmt->line = peek().line;
    if (isWord("tell")) {
        advance();
        parseTell(*stmt, inlineOnly);
    } else if (isWord("if")) {
        advance();
        parseIf(*stmt, inlineOnly);
    } else if (isWord("try")) {
        if (inlineOnly) fail(QStringLiteral("A “try” block must start on its own line."));
        advance();
        parseTry(*stmt);
    } else if (isWord("repeat")) {
        if (inlineOnly) fail(QStringLiteral("A “repeat” block must start on its own line."));
        advance();
        parseRepeat(*stmt);
    } else if (isWord("set")) {
        advance();
        stmt->kind = Stmt::Kind::Set;
        stmt->target = parseSetTarget();
        expectWord("to");
        stmt->expr = parseExpression();
    } else if (isWord("return")) {
        advance();
        stmt->kind = Stmt::Kind::Return;
        if (!atStatementEnd()) stmt->expr = parseExpression();
    } else if (isWord("error")) {
        advance();
        stmt->kind = Stmt::Kind::Error;
        // "number" directly after "error" starts the error number, so a script can give a number
        // without a message.
        if (!atStatementEnd() && !isWord("number")) stmt->expr = parseExpression();
        if (isWord("number")) {
            advance();
            stmt->number = parseExpression();
        }
    } else if (isWord("exit")) {
        advance();
        if (isWord("repeat")) advance();
        stmt->kind = Stmt::Kind::Exit;
    } else {
        stmt->kind = Stmt::Kind::Expression;
        stmt->expr = parseExpression();
    }
    // Tell and if check their own line end, since their block forms have already consumed it after
    // "end".
    if (!inlineOnly && stmt->kind != Stmt::Kind::Tell && stmt->kind != Stmt::Kind::If)
        expectStatementEnd();
    return stmt;
}

ExprPtr Parser::parseSetTarget() {
    // A variable, or a reference to an object's property.
    if (peek().type == Token::Type::Word && !terms().match(tokens_, pos_) &&
        !isReserved(peek().text)) {
        auto e = makeExpr(Expr::Kind::Variable);
        e->name = advance().text;
        return e;
    }
    ExprPtr target = parseUnary();
    if (target->kind != Expr::Kind::Reference)
        fail(QStringLiteral("Can’t set this: expected a variable or a property."));
    return target;
}

void Parser::parseTell(Stmt& stmt, bool inlineOnly) {
    stmt.kind = Stmt::Kind::Tell;
    stmt.expr = parseUnary();
    bool pushed = false;
    // Only an application named by a literal is known while parsing. Its terms must be in place
    // before the body is read, because words are matched against them as they are parsed.
    if (stmt.expr->kind == Expr::Kind::Application && !stmt.expr->items.empty() &&
        stmt.expr->items[0]->kind == Expr::Kind::Literal) {
        const Application* app = environment_.find(stmt.expr->items[0]->literal.stringValue());
        pushTerms(app);
        pushed = true;
    }
    if (isWord("to")) {
        advance();
        stmt.body.push_back(parseStatement(true));
        if (!inlineOnly) expectStatementEnd();
    } else {
        if (inlineOnly) fail(QStringLiteral("Expected “to” but found %1.").arg(describe(peek())));
        expectStatementEnd();
        stmt.body = parseBlock({"end"});
        expectEnd("tell");
    }
    // Runs after either form has filled the body, so nested statements are included.
    stmt.bodyTerms = mentionedTerms(stmt.body);
    // Reached only on success. After a syntax error the terms stay pushed, but parseScript() gives
    // up that parser.
    if (pushed) popTerms();
}

void Parser::parseIf(Stmt& stmt, bool inlineOnly) {
    stmt.kind = Stmt::Kind::If;
    stmt.conditions.push_back(parseExpression());
    expectWord("then");
    // A statement right after "then" makes this the one-line form, which has no "else" and no
    // "end".
    if (!atStatementEnd()) {
        Block only;
        only.push_back(parseStatement(true));
        stmt.blocks.push_back(std::move(only));
        if (!inlineOnly) expectStatementEnd();
        return;
    }
    if (inlineOnly) fail(QStringLiteral("An “if” block must start on its own line."));
    stmt.blocks.push_back(parseBlock({"else", "end"}));
    // Block i belongs to condition i, and a final "else" adds a block without a condition. An if
    // with one "else if" and an "else" therefore has two conditions and three blocks.
    while (isWord("else")) {
        advance();
        if (isWord("if")) {
            advance();
            stmt.conditions.push_back(parseExpression());
            expectWord("then");
            expectStatementEnd();
            stmt.blocks.push_back(parseBlock({"else", "end"}));
        } else {
            expectStatementEnd();
            // After a plain "else" only "end" may follow, so another "else" is not taken as a
            // branch.
            stmt.blocks.push_back(parseBlock({"end"}));
            break;
        }
    }
    expectEnd("if");
}

void Parser::parseTry(Stmt& stmt) {
    stmt.kind = Stmt::Kind::Try;
    expectStatementEnd();
    stmt.body = parseBlock({"on", "end"});
    if (isWord("on")) {
        advance();
        expectWord("error");
        stmt.hasHandler = true;
        // Both variables are optional; "number" directly after "error" means that only the number
        // is wanted.
        if (!atStatementEnd() && !isWord("number")) stmt.errorVariable = expectVariableName();
        if (isWord("number")) {
            advance();
            stmt.numberVariable = expectVariableName();
        }
        expectStatementEnd();
        stmt.handler = parseBlock({"end"});
    }
    expectWord("end");
    // A try can be closed by "end", "end try" or "end error", one more form than expectEnd()
    // accepts.
    if (isWord("try") || isWord("error")) advance();
    expectStatementEnd();
}

void Parser::parseRepeat(Stmt& stmt) {
    // The opening words select the form. Anything that matches no keyword is read as a count,
    // which must be followed by "times".
    if (atStatementEnd()) {
        stmt.kind = Stmt::Kind::RepeatForever;
    } else if (isWord("with")) {
        advance();
        stmt.variable = expectVariableName();
        if (isWord("in")) {
            advance();
            stmt.kind = Stmt::Kind::RepeatIn;
            stmt.expr = parseExpression();
        } else {
            expectWord("from");
            stmt.kind = Stmt::Kind::RepeatFromTo;
            stmt.expr = parseExpression();
            expectWord("to");
            stmt.to = parseExpression();
            if (isWord("by")) {
                advance();
                stmt.by = parseExpression();
            }
        }
    } else if (isWord("while") || isWord("until")) {
        stmt.kind = Stmt::Kind::RepeatWhile;
        // While and until share one kind, so the word is recorded before advance() moves past it.
        stmt.until = isWord("until");
        advance();
        stmt.expr = parseExpression();
    } else {
        stmt.kind = Stmt::Kind::RepeatTimes;
        stmt.expr = parseExpression();
        expectWord("times");
    }
    expectStatementEnd();
    stmt.body = parseBlock({"end"});
    expectEnd("repeat");
}

std::unique_ptr<Program> Parser::parseProgram() {
    auto program = std::make_unique<Program>();
    for (;;) {
        // The top level has no terminator; blank lines are skipped first so that trailing ones do
        // not start a statement.
        skipLineEnds();
        if (atEnd()) return program;
        program->body.push_back(parseStatement(false));
    }
}

std::variant<std::unique_ptr<Program>, SyntaxError> parseScript(const QString& source,
                                                                const Environment& environment) {
    LexResult lexed = tokenize(source);
    // Lexer errors arrive as a value rather than an exception, and are returned before a parser is
    // made.
    if (lexed.error) return SyntaxError{lexed.error->message, lexed.error->line};
    Parser parser(lexed.tokens, environment);
    try {
        return parser.parseProgram();
    } catch (const SyntaxError& e) {
        return e;
    }
}

} // namespace kelo::script
