/*
 * Flattens a terminology into one list of lower-case word sequences, sorted so that the first
 * entry match() finds is also the longest.
 */
#include "platform/script/term_table.h"

#include <algorithm>

namespace kelo::script {

TermTable::TermTable(const Terminology& t) {
    auto add = [this](const QString& words, Category category, const QString& term) {
        const QStringList split = words.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A blank term is dropped, since an entry without words would match at every position.
        if (!split.isEmpty()) entries_.append(Entry{split, category, term});
    };
    for (const QString& p : t.properties)
        add(p, Category::Property, p);
    for (const Terminology::Element& e : t.elements) {
        add(e.singular, Category::Element, e.singular);
        // Plurals keep the singular as their term, so both spellings lead to the same element.
        if (!e.plural.isEmpty()) add(e.plural, Category::ElementPlural, e.singular);
    }
    for (const QString& c : t.commands)
        add(c, Category::Command, c);
    for (const QString& c : t.constants)
        add(c, Category::Constant, c);
    // Stable, so among terms with equally many words the order of adding decides: properties,
    // elements, commands, then constants.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.words.size() > b.words.size();
    });
}

std::optional<TermTable::Match> TermTable::match(const QList<Token>& tokens,
                                                 qsizetype position) const {
    for (const Entry& e : entries_) {
        // Too few tokens are left for this entry, but a shorter one further down may still fit.
        if (position + e.words.size() > tokens.size()) continue;
        bool same = true;
        for (qsizetype i = 0; i < e.words.size() && same; ++i) {
            const Token& t = tokens.at(position + i);
            same = t.type == Token::Type::Word &&
                   t.text.compare(e.words.at(i), Qt::CaseInsensitive) == 0;
        }
        if (same) return Match{e.category, e.term, int(e.words.size())};
    }
    return std::nullopt;
}

} // namespace kelo::script
