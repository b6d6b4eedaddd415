#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace kelo::script {

struct Token {
    enum class Type { Word, Integer, Real, Text, Symbol, LineEnd, End };
    Type type = Type::End;
    QString text; // a word as written, a text literal's value, a symbol, a number's digits
    int line = 1;
};

struct LexError {
    QString message;
    int line = 1;
};

// Splits source text into tokens. Words are letters, digits and underscores (and |piped|
// identifiers); text literals read backslash escapes back (\" \\ \n \t \r); line feeds, carriage
// returns and ";"-free line ends become LineEnd tokens, except after the continuation "¬".
// Comments ("--", "#" to the line end, nested "(* *)") are dropped. Thread-safe (pure).
struct LexResult {
    QList<Token> tokens;
    std::optional<LexError> error;
};
LexResult tokenize(const QString& source);

} // namespace kelo::script
