/*
 * Builds script values and converts and compares them. Each factory sets the kind and the one
 * member that carries its value, leaving the others at their defaults, so readers check kind_ or
 * rely on those empty defaults. Conversions answer with an absent or empty result when the kind
 * does not fit, rather than failing. Equality here is the strict form; the looser rules of the
 * language are applied in valuesEqual, which falls back on it.
 */
#include "platform/script/descriptor.h"

#include "platform/script/specifier.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelo::script {

Descriptor Descriptor::text(QString value) {
    Descriptor d;
    d.kind_ = Kind::Text;
    d.text_ = std::move(value);
    return d;
}

Descriptor Descriptor::integer(qint64 value) {
    Descriptor d;
    d.kind_ = Kind::Integer;
    d.integer_ = value;
    return d;
}

Descriptor Descriptor::real(double value) {
    Descriptor d;
    d.kind_ = Kind::Real;
    d.real_ = value;
    return d;
}

Descriptor Descriptor::boolean(bool value) {
    Descriptor d;
    d.kind_ = Kind::Boolean;
    // Booleans share integer_ with integers; booleanValue() and the comparison below read it from
    // there.
    d.integer_ = value ? 1 : 0;
    return d;
}

Descriptor Descriptor::constant(QString name) {
    Descriptor d;
    d.kind_ = Kind::Constant;
    d.text_ = std::move(name);
    return d;
}

Descriptor Descriptor::list(QList<Descriptor> items) {
    Descriptor d;
    d.kind_ = Kind::List;
    d.items_ = std::move(items);
    // The depth is kept as the value is built, so depth() need not walk it: {1, {2}} takes 1 from
    // its inner list and becomes 2, and an empty list has 1.
    for (const Descriptor& item : d.items_)
        d.depth_ = std::max(d.depth_, item.depth_);
    ++d.depth_;
    return d;
}

Descriptor Descriptor::record(QList<Field> fields) {
    Descriptor d;
    d.kind_ = Kind::Record;
    d.fields_ = std::move(fields);
    for (const Field& field : d.fields_)
        d.depth_ = std::max(d.depth_, field.second.depth_);
    ++d.depth_;
    return d;
}

Descriptor Descriptor::data(QByteArray bytes) {
    Descriptor d;
    d.kind_ = Kind::Data;
    d.data_ = std::move(bytes);
    return d;
}

Descriptor Descriptor::reference(std::shared_ptr<const Specifier> specifier) {
    Descriptor d;
    d.kind_ = Kind::Reference;
    d.specifier_ = std::move(specifier);
    return d;
}

int Descriptor::count() const {
    return kind_ == Kind::List ? int(items_.size()) : 0;
}

std::optional<Descriptor> Descriptor::at(int oneBasedIndex) const {
    if (kind_ != Kind::List || oneBasedIndex < 1 || oneBasedIndex > items_.size())
        return std::nullopt;
    return items_.at(oneBasedIndex - 1);
}

namespace {

// Gives up to 15 significant digits, so 0.1 + 0.2 reads "0.3", and marks whole values as reals: 3
// becomes "3.0".
QString realText(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    const double magnitude = std::fabs(value);
    // Zero is kept out of the exponent form although it is below 1e-4, and so reads "0.0".
    if (magnitude != 0 && (magnitude >= 1e15 || magnitude < 1e-4)) {
        QString text = QString::number(value, 'E', 14);
        // 1.23000000000000E+20 -> 1.23E+20
        const qsizetype e = text.indexOf(QLatin1Char('E'));
        QString mantissa = text.left(e);
        // Stops at ".0" so that one decimal remains: 1e20 becomes 1.0E+20.
        while (mantissa.endsWith(QLatin1Char('0')) && !mantissa.endsWith(QLatin1String(".0")))
            mantissa.chop(1);
        QString exponent = text.mid(e + 1);
        // The sign is set aside so that the padding zeros behind it can go: "-05" becomes "-5",
        // and 0.00001 reads 1.0E-5.
        const QChar sign = exponent.at(0);
        exponent = exponent.mid(1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        return mantissa + QLatin1Char('E') + sign + exponent;
    }
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}

} // namespace

QString Descriptor::stringValue() const {
    switch (kind_) {
    case Kind::Text:
    case Kind::Constant:
        return text_;
    case Kind::Integer:
        return QString::number(integer_);
    case Kind::Real:
        return realText(real_);
    case Kind::Boolean:
        return integer_ ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

std::optional<qint32> Descriptor::int32Value() const {
    constexpr qint64 low = std::numeric_limits<qint32>::min();
    constexpr qint64 high = std::numeric_limits<qint32>::max();
    switch (kind_) {
    case Kind::Integer:
        if (integer_ < low || integer_ > high) return std::nullopt;
        return qint32(integer_);
    case Kind::Real: {
        // NaN has to be turned away here, since both range comparisons below would be false for
        // it.
        if (!std::isfinite(real_)) return std::nullopt;
        const double rounded = std::round(real_);
        // The range is tested after rounding and before the cast, because converting a double that
        // does not fit is undefined. Halves round away from zero: 2.5 gives 3, and 2147483647.5
        // gives 2147483648, which is absent.
        if (rounded < double(low) || rounded > double(high)) return std::nullopt;
        return qint32(rounded);
    }
    case Kind::Text: {
        bool ok = false;
        // Surrounding spaces are allowed, but "3.5", "12a" and an empty text give nothing.
        const qint32 value = text_.trimmed().toInt(&ok);
        return ok ? std::optional<qint32>(value) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QByteArray Descriptor::data() const {
    return kind_ == Kind::Data ? data_ : QByteArray();
}

std::optional<Descriptor> Descriptor::field(const QString& label) const {
    // The first matching label wins. Values other than records have no fields, so they end up
    // absent without a check of the kind.
    for (const Field& f : fields_)
        if (f.first.compare(label, Qt::CaseInsensitive) == 0) return f.second;
    return std::nullopt;
}

bool Descriptor::operator==(const Descriptor& other) const {
    const bool numeric = kind_ == Kind::Integer || kind_ == Kind::Real;
    const bool otherNumeric = other.kind_ == Kind::Integer || other.kind_ == Kind::Real;
    if (numeric && otherNumeric) {
        // Two integers are compared exactly; only a pair with a real in it goes through double,
        // which cannot tell apart all integers beyond 2^53.
        if (kind_ == Kind::Integer && other.kind_ == Kind::Integer)
            return integer_ == other.integer_;
        const double a = kind_ == Kind::Integer ? double(integer_) : real_;
        const double b = other.kind_ == Kind::Integer ? double(other.integer_) : other.real_;
        return a == b;
    }
    if (kind_ != other.kind_) return false;
    switch (kind_) {
    case Kind::Null:
        return true;
    case Kind::Text:
        return text_ == other.text_;
    case Kind::Constant:
        return text_.compare(other.text_, Qt::CaseInsensitive) == 0;
    case Kind::Boolean:
        return integer_ == other.integer_;
    case Kind::List:
        return items_ == other.items_;
    // Fields must agree in order and in the case of their labels, unlike lookup through field().
    case Kind::Record:
        return fields_ == other.fields_;
    case Kind::Data:
        return data_ == other.data_;
    case Kind::Reference:
        // The same object, or two null pointers, is equal at once. Separate specifiers are equal
        // when their descriptions read the same, and a null one never equals a set one.
        return specifier_ == other.specifier_ ||
               (specifier_ && other.specifier_ &&
                specifier_->describe() == other.specifier_->describe());
    default:
        return false;
    }
}

} // namespace kelo::script
