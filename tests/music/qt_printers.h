/*
 * GoogleTest finds these overloads through the argument's type, so failed comparisons print text,
 * not raw bytes.
 */
#pragma once

#include <QString>
#include <QVariant>
#include <ostream>

// Readable Qt values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << value.metaType().name() << '(' << value.toString().toStdString() << ')';
}
