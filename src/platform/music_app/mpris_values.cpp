/*
 * Turns the loosely typed values of a player's messages into plain Qt types, or into nothing when
 * the type does not fit. The readers take off a variant wrapper, compare the exact type, and for
 * lists and maps also try a value that Qt left marshalled. joinedText() bounds its result through
 * boundedText(); text() and the path readers return the string at its full length.
 */
#include "platform/music_app/mpris_values.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMetaType>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace kelo::music_app::mpris {

namespace {

QVariant unwrapped(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

bool isMarshalled(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<QDBusArgument>();
}

// Longer than any grapheme cluster of real text: the boundary before the limit is found in the
// text up to this far past it.
constexpr qsizetype graphemeContext = 32;

// Stopping only once the limit is exceeded leaves `out` too long, so boundedText() still adds its
// "…". The separator depends on `out`, not on the item's position: "", "A" gives "A", but "A", "",
// "B" gives "A, , B".
QString joined(const QStringList& list) {
    QString out;
    for (const QString& item : list) {
        if (!out.isEmpty()) out += QLatin1String(", ");
        out += item;
        if (out.size() > shownTextLimit) break;
    }
    return boundedText(out);
}

} // namespace

QString boundedText(const QString& text, qsizetype limit) {
    if (text.size() <= limit) return text;
    // The finder sees only a window, so the cost does not grow with the text: at a limit of 500, a
    // text of 10000 units is examined up to 532.
    const qsizetype seen = std::min(text.size(), limit + graphemeContext);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData(), seen);
    graphemes.setPosition(limit);
    // If a cluster spans units 498 to 503 and the limit is 500, the cut falls at 498. The "…"
    // comes on top, so a result can be one unit longer than the limit.
    qsizetype cut = graphemes.isAtBoundary() ? limit : graphemes.toPreviousBoundary();
    if (cut <= 0) {
        // One cluster longer than the limit: cut between code points.
        cut = limit;
        // Do not keep the first half of a surrogate pair without its second.
        if (text.at(cut - 1).isHighSurrogate()) --cut;
    }
    return text.left(cut) + QChar(0x2026);
}

std::optional<QString> text(const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    // The type is compared instead of asking for a conversion, since QVariant would also turn a
    // number into text.
    if (value.metaType().id() == QMetaType::QString) return value.toString();
    return std::nullopt;
}

std::optional<QString> joinedText(const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    if (auto t = text(value)) return boundedText(*t);
    if (value.metaType().id() == QMetaType::QStringList) return joined(value.toStringList());
    if (isMarshalled(value)) {
        const QDBusArgument arg = value.value<QDBusArgument>();
        // Extraction with >> reports no failure to the caller, so the signature must be checked
        // first.
        if (arg.currentSignature() == QLatin1String("as")) {
            QStringList list;
            arg >> list;
            return joined(list);
        }
    }
    return std::nullopt;
}

std::optional<double> number(const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        // A double holds whole numbers exactly up to 2^53; larger 64-bit values are rounded.
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<bool> boolean(const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    if (value.metaType().id() == QMetaType::Bool) return value.toBool();
    return std::nullopt;
}

std::optional<QVariantMap> map(const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    if (value.metaType().id() == QMetaType::QVariantMap) return value.toMap();
    if (isMarshalled(value)) {
        const QDBusArgument arg = value.value<QDBusArgument>();
        if (arg.currentSignature() == QLatin1String("a{sv}")) {
            QVariantMap out;
            // Only the outer map is extracted. An entry that is itself an array or a map can still
            // be marshalled and needs one of these readers in turn.
            arg >> out;
            return out;
        }
    }
    return std::nullopt;
}

std::optional<QString> objectPath(const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return text(value);
}

// Unlike objectPath(), this takes no strings in place of paths: an array of strings gives nullopt.
std::optional<QStringList> objectPaths(const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    if (value.metaType() == QMetaType::fromType<QList<QDBusObjectPath>>()) {
        QStringList out;
        for (const QDBusObjectPath& p : value.value<QList<QDBusObjectPath>>())
            out.append(p.path());
        return out;
    }
    if (isMarshalled(value)) {
        const QDBusArgument arg = value.value<QDBusArgument>();
        if (arg.currentSignature() == QLatin1String("ao")) {
            QList<QDBusObjectPath> paths;
            arg >> paths;
            QStringList out;
            for (const QDBusObjectPath& p : paths)
                out.append(p.path());
            return out;
        }
    }
    return std::nullopt;
}

} // namespace kelo::music_app::mpris
