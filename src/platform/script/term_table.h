#pragma once

#include "platform/script/application.h"
#include "platform/script/lexer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelo::script {

// An application's terminology prepared for matching at a token position: the longest term whose
// words follow, compared without regard to case. Immutable once built; thread-safe to read.
class TermTable {
public:
    enum class Category { Property, Element, ElementPlural, Command, Constant };
    struct Match {
        Category category;
        QString term; // canonical: as the terminology has it (an element's singular)
        int words = 0;
    };

    TermTable() = default;
    explicit TermTable(const Terminology& terminology);

    // The longest term at tokens[position...]; words may not run across a line end.
    std::optional<Match> match(const QList<Token>& tokens, qsizetype position) const;

private:
    struct Entry {
        QStringList words; // lower case
        Category category;
        QString term;
    };
    QList<Entry> entries_; // longest first
};

} // namespace kelo::script
