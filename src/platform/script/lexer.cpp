/*
 * Cuts a script's source into tokens in one pass from left to right. The main loop looks at the
 * character at i_ and hands over to a reader for that kind of token, which appends it and moves i_
 * past it. Spaces and comments leave no token, while line breaks do, because they end statements.
 * The first error stops the pass and is returned with its line, next to the tokens read so far.
 */
#include "platform/script/lexer.h"

namespace kelo::script {

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
// Takes number characters of any script, unlike isDigit(), but only once a letter or underscore
// has begun the word.
bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
// Only ASCII digits make numbers; other scripts' digits are no part of the language.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

class Lexer {
public:
    explicit Lexer(const QString& source) : s_(source) {}

    LexResult run() {
        LexResult out;
        // The order of the branches matters. Line breaks count as space too, so they are tested
        // before isSpace(); `--` and `(*` must come before symbol(), which would split them into
        // single characters.
        while (i_ < s_.size()) {
            const QChar c = s_.at(i_);
            if (isLineBreak(c)) {
                // Called before line_ goes up, so the token carries the number of the line it
                // ends.
                lineEnd(out);
                // A carriage return with a line feed is one break, so both are skipped but line_
                // goes up once.
                if (c == QLatin1Char('\r') && peek(1) == QLatin1Char('\n')) ++i_;
                ++i_;
                ++line_;
            } else if (c.isSpace()) {
                ++i_;
            } else if (c == QChar(0x00AC)) { // ¬ joins the next line to this one
                ++i_;
                while (i_ < s_.size() && s_.at(i_).isSpace() && !isLineBreak(s_.at(i_)))
                    ++i_;
                // The break is consumed without a LineEnd token, so the statement goes on. If
                // something else follows the sign, the sign counts as a mere space.
                if (i_ < s_.size() && isLineBreak(s_.at(i_))) {
                    if (s_.at(i_) == QLatin1Char('\r') && peek(1) == QLatin1Char('\n')) ++i_;
                    ++i_;
                    ++line_;
                }
            } else if (c == QLatin1Char('-') && peek(1) == QLatin1Char('-')) {
                skipToLineEnd();
            } else if (c == QLatin1Char('#')) {
                skipToLineEnd();
            } else if (c == QLatin1Char('(') && peek(1) == QLatin1Char('*')) {
                if (!skipBlockComment())
                    return fail(out, QStringLiteral("A comment “(*” is never closed."));
            } else if (c == QLatin1Char('"')) {
                if (!text(out)) return fail(out, QStringLiteral("A text literal is never closed."));
                // text() also returns true when it stops at an unknown escape, so error_ must be
                // checked before going on.
                if (error_) return fail(out, *error_);
            } else if (c == QLatin1Char('|')) {
                const qsizetype close = s_.indexOf(QLatin1Char('|'), i_ + 1);
                const qsizetype lineBreak = s_.indexOf(QLatin1Char('\n'), i_ + 1);
                // The name must close on its own line and must not be empty. `|my name|` gives the
                // word `my name` without the bars, so words may hold spaces.
                if (close < 0 || (lineBreak >= 0 && lineBreak < close) || close == i_ + 1)
                    return fail(out, QStringLiteral("An identifier “|” is never closed."));
                push(out, Token::Type::Word, s_.mid(i_ + 1, close - i_ - 1));
                i_ = close + 1;
            } else if (isDigit(c) ||
                       (c == QLatin1Char('.') && i_ + 1 < s_.size() && isDigit(s_.at(i_ + 1)))) {
                number(out);
            } else if (isWordStart(c)) {
                const qsizetype start = i_;
                while (i_ < s_.size() && isWordPart(s_.at(i_)))
                    ++i_;
                push(out, Token::Type::Word, s_.mid(start, i_ - start));
            } else if (!symbol(out)) {
                return fail(out, QStringLiteral("Unexpected character “%1”.").arg(c));
            }
        }
        // A last line without a break is still closed, so LineEnd precedes End unless there were
        // no tokens at all.
        lineEnd(out);
        push(out, Token::Type::End, {});
        return out;
    }

private:
    // Gives a null character past the end, which equals none of the characters compared with it,
    // so callers need no bounds check of their own.
    QChar peek(qsizetype ahead) const {
        return i_ + ahead < s_.size() ? s_.at(i_ + ahead) : QChar();
    }

    void push(LexResult& out, Token::Type type, QString text) {
        out.tokens.append(Token{type, std::move(text), line_});
    }

    void lineEnd(LexResult& out) {
        // Blank lines, lines with only a comment and breaks at the start of the source add
        // nothing, so LineEnd never comes first or twice in a row.
        if (!out.tokens.isEmpty() && out.tokens.last().type != Token::Type::LineEnd)
            push(out, Token::Type::LineEnd, {});
    }

    LexResult& fail(LexResult& out, QString message) {
        // Reports the line reached so far; for a comment or text left open that is where the
        // source ran out, not where it began.
        out.error = LexError{std::move(message), line_};
        return out;
    }

    void skipToLineEnd() {
        // Stops in front of the break, so run() still sees it, ends the statement and counts the
        // line.
        while (i_ < s_.size() && !isLineBreak(s_.at(i_)))
            ++i_;
    }

    // Comments nest. It starts at the opening `(*`, so the first round sets depth to 1; `(* a (* b
    // *) c *)` goes 1, 2, 1, 0 and ends at the last `*)`. Line feeds inside are counted but yield
    // no LineEnd, so the code on both sides belongs to one statement.
    bool skipBlockComment() {
        int depth = 0;
        while (i_ < s_.size()) {
            if (s_.at(i_) == QLatin1Char('(') && peek(1) == QLatin1Char('*')) {
                ++depth;
                i_ += 2;
            } else if (s_.at(i_) == QLatin1Char('*') && peek(1) == QLatin1Char(')')) {
                i_ += 2;
                if (--depth == 0) return true;
            } else {
                if (s_.at(i_) == QLatin1Char('\n')) ++line_;
                ++i_;
            }
        }
        return false;
    }

    // Reads a text literal; false when it is not closed.
    bool text(LexResult& out) {
        // A literal may span lines, so its token gets the line it starts on and not the one it
        // ends on.
        const int startLine = line_;
        QString value;
        ++i_;
        while (i_ < s_.size()) {
            const QChar c = s_.at(i_);
            if (c == QLatin1Char('"')) {
                ++i_;
                out.tokens.append(Token{Token::Type::Text, value, startLine});
                return true;
            }
            if (c == QLatin1Char('\\')) {
                // A backslash as the last character of the source leaves e null, and the literal
                // counts as not closed.
                const QChar e = peek(1);
                if (e == QLatin1Char('"') || e == QLatin1Char('\\'))
                    value += e;
                else if (e == QLatin1Char('n'))
                    value += QLatin1Char('\n');
                else if (e == QLatin1Char('t'))
                    value += QLatin1Char('\t');
                else if (e == QLatin1Char('r'))
                    value += QLatin1Char('\r');
                else if (e.isNull())
                    return false;
                else {
                    error_ = QStringLiteral("Unknown escape “\\%1” in a text literal.").arg(e);
                    return true;
                }
                i_ += 2;
                continue;
            }
            if (c == QLatin1Char('\n')) ++line_;
            value += c;
            ++i_;
        }
        return false;
    }

    void number(LexResult& out) {
        const qsizetype start = i_;
        bool real = false;
        while (i_ < s_.size() && isDigit(s_.at(i_)))
            ++i_;
        // A point belongs to the number only when a digit follows, so `.5` and `1.5` are reals. No
        // sign is read here: `-5` is a symbol and then a number.
        if (i_ < s_.size() && s_.at(i_) == QLatin1Char('.') && isDigit(peek(1))) {
            real = true;
            ++i_;
            while (i_ < s_.size() && isDigit(s_.at(i_)))
                ++i_;
        }
        if (i_ < s_.size() && (s_.at(i_) == QLatin1Char('e') || s_.at(i_) == QLatin1Char('E'))) {
            // Looks ahead with j and moves i_ only once a digit is found: `1e+5` is one real,
            // while `2e` gives the integer 2 and then the word `e`.
            qsizetype j = i_ + 1;
            if (j < s_.size() && (s_.at(j) == QLatin1Char('+') || s_.at(j) == QLatin1Char('-')))
                ++j;
            if (j < s_.size() && isDigit(s_.at(j))) {
                real = true;
                i_ = j;
                while (i_ < s_.size() && isDigit(s_.at(i_)))
                    ++i_;
            }
        }
        push(out, real ? Token::Type::Real : Token::Type::Integer, s_.mid(start, i_ - start));
    }

    bool symbol(LexResult& out) {
        // Pairs are tried first, or `<=` would come out as `<` and `=`. At the very end mid()
        // returns a single character, which matches no pair.
        static const QString two[] = {QStringLiteral("<="), QStringLiteral(">="),
                                      QStringLiteral("<>")};
        for (const QString& t : two) {
            if (s_.mid(i_, 2) == t) {
                push(out, Token::Type::Symbol, t);
                i_ += 2;
                return true;
            }
        }
        static const QString one = QStringLiteral("{}(),:&+-*/^=<>≠≤≥÷");
        if (!one.contains(s_.at(i_))) return false;
        push(out, Token::Type::Symbol, QString(s_.at(i_)));
        ++i_;
        return true;
    }

    // Only a reference, so the source must outlive the lexer; tokenize() ensures this by finishing
    // within one call.
    const QString& s_;
    qsizetype i_ = 0;
    int line_ = 1;
    std::optional<QString> error_;
};

} // namespace

LexResult tokenize(const QString& source) {
    return Lexer(source).run();
}

} // namespace kelo::script
