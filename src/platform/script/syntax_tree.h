#pragma once

#include "platform/script/descriptor.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The parsed form of a script. Built once by the parser and only read afterwards, so a tree may
// be evaluated any number of times.
namespace kelo::script::ast {

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

enum class Op {
    Or,
    And,
    Not,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Contains,
    NotContains,
    IsIn,
    IsNotIn,
    StartsWith,
    EndsWith,
    Concat,
    Add,
    Subtract,
    Multiply,
    Divide,
    IntDivide,
    Modulo,
    Power,
    Negate,
};

// How a reference names its object.
enum class RefForm {
    Property, // a property term
    Select,   // element + selector expression: an integer picks by index, a text by name
    Index,    // first, last, second, ... (ordinal) or `element index <expr>`
    Name,     // element named <expr>
    Id,       // element id <expr>
    Every,    // every element, or the plural
    Class,    // the bare class name, as in `make new user playlist`
};

struct Expr {
    enum class Kind {
        Literal,     // literal
        List,        // items
        Record,      // labels + items
        Variable,    // name
        Application, // application <items[0]>
        Reference,   // form, term, selector, filter, container
        Unary,       // op, items[0]
        Binary,      // op, items[0], items[1]
        Coerce,      // items[0] as <term>
        Command,     // name (a terminology command), items[0] the direct object if any
        Get,         // items[0]
        Count,       // items[0]
        Exists,      // items[0]
        Delete,      // items[0]
        Duplicate,   // items[0] to items[1]
        Make,        // term (class), items[0] the properties record if any
        Round,       // items[0], term the rounding direction ("" for to nearest)
    };
    Kind kind = Kind::Literal;
    int line = 0;
    Descriptor literal;
    QString name;
    QString term;
    Op op = Op::Equal;
    RefForm form = RefForm::Property;
    qint64 ordinal = 0; // Index form with an ordinal word: 1, 2, ... or -1 for last
    std::vector<ExprPtr> items;
    std::vector<QString> labels;
    ExprPtr selector;
    ExprPtr filter;
    ExprPtr container;
    bool termIsProperty = false; // Record labels and `of` chains: label came from the terminology
};

struct Stmt {
    enum class Kind {
        Expression,    // expr
        Set,           // target = expr, value = items
        Return,        // expr (may be null)
        If,            // conditions + blocks (a trailing block without condition is `else`)
        Tell,          // expr, body
        Try,           // body, handler (with errorVariable / numberVariable)
        RepeatIn,      // variable, expr, body
        RepeatFromTo,  // variable, expr (from), to, by, body
        RepeatWhile,   // expr, body (until: negate)
        RepeatTimes,   // expr, body
        RepeatForever, // body
        Exit,          // leaves the innermost repeat
        Error,         // expr (message, may be null), number (may be null)
    };
    Kind kind = Kind::Expression;
    int line = 0;
    ExprPtr expr;
    ExprPtr target;
    ExprPtr to;
    ExprPtr by;
    ExprPtr number;
    QString variable;
    QString errorVariable;
    QString numberVariable;
    bool until = false;
    bool hasHandler = false;
    std::vector<ExprPtr> conditions;
    std::vector<Block> blocks;
    Block body;
    Block handler;
    QStringList bodyTerms; // Tell: mentionedTerms(body)
};

} // namespace kelo::script::ast

namespace kelo::script::ast {
struct Program {
    Block body;
};
} // namespace kelo::script::ast
