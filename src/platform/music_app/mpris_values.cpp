/*
 * Turns loosely typed D-Bus values into plain Qt types, giving nullopt when the type doesn't fit.
 * Each public reader strips a variant wrapper with unwrapped() and then compares the metatype,
 * because QVariant's own conversions would, for instance, turn a number into text. Lists and maps
 * may also arrive as an undecoded QDBusArgument, whose signature is checked before anything is
 * extracted.
 */
#include "platform/music_app/mpris_values.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMetaType>

namespace kelo::music_app::mpris {

namespace {

// Removes one wrapper layer; a plain value passes through unchanged.
QVariant unwrapped(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

bool isMarshalled(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<QDBusArgument>();
}

} // namespace

std::optional<QString> text(const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    if (value.metaType().id() == QMetaType::QString) return value.toString();
    return std::nullopt;
}

// The list “A”, “B” becomes “A, B”; an empty list gives an empty string, not nullopt.
std::optional<QString> joinedText(const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    if (auto t = text(value)) return t;
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    if (isMarshalled(value)) {
        const QDBusArgument arg = value.value<QDBusArgument>();
        // Extraction relies on the caller naming the right type, so the signature is compared
        // first; “as” is an array of strings.
        if (arg.currentSignature() == QLatin1String("as")) {
            QStringList list;
            arg >> list;
            return list.join(QLatin1String(", "));
        }
    }
    return std::nullopt;
}

// Booleans and strings are refused although QVariant could convert them: true isn't read as 1, nor
// the text “5” as 5. Whole numbers beyond 2^53 may be rounded in the double.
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
            arg >> out;
            return out;
        }
    }
    return std::nullopt;
}

// Text is accepted as it is, without a check that it has the form of an object path.
std::optional<QString> objectPath(const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return text(value);
}

// Decoded and still marshalled arrays give the same result, in the order sent. A list of plain
// strings is refused, unlike the single string that objectPath() takes.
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
