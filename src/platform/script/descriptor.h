#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace kelo::script {

struct Specifier;

// A script value and the result of running a script: null, text, integer, real, boolean, an
// enumerated constant, a list, a record, raw bytes or a reference to an application object.
// A plain value, safe to copy between threads.
class Descriptor {
public:
    enum class Kind { Null, Text, Integer, Real, Boolean, Constant, List, Record, Data, Reference };
    using Field = std::pair<QString, Descriptor>;

    Descriptor() = default;
    static Descriptor text(QString value);
    static Descriptor integer(qint64 value);
    static Descriptor real(double value);
    static Descriptor boolean(bool value);
    static Descriptor constant(QString name);
    static Descriptor list(QList<Descriptor> items);
    static Descriptor record(QList<Field> fields);
    static Descriptor data(QByteArray bytes);
    static Descriptor reference(std::shared_ptr<const Specifier> specifier);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // How many lists and records this value nests: 0 for a plain value, 1 for a flat list.
    int depth() const { return depth_; }

    // List items (a list's length; 0 for anything else).
    int count() const;
    // The item at a 1-based index of a list; absent outside 1..count().
    std::optional<Descriptor> at(int oneBasedIndex) const;
    // The text form: text as it is, numbers as AppleScript writes them, true/false, a constant's
    // name; "" where there is no text form (null, list, record, data, reference).
    QString stringValue() const;
    // Integers in range, reals that round into range, texts that read whole as an integer.
    std::optional<qint32> int32Value() const;
    // The raw bytes of a data value; empty for anything else.
    QByteArray data() const;

    qint64 integerValue() const { return integer_; }
    double realValue() const { return real_; }
    bool booleanValue() const { return integer_ != 0; }
    const QList<Descriptor>& items() const { return items_; }
    const QList<Field>& fields() const { return fields_; }
    std::optional<Descriptor> field(const QString& label) const;
    const std::shared_ptr<const Specifier>& specifier() const { return specifier_; }

    // Same kind and same value (texts compare exactly; integers and reals compare as numbers).
    bool operator==(const Descriptor& other) const;

private:
    Kind kind_ = Kind::Null;
    QString text_;
    qint64 integer_ = 0;
    double real_ = 0;
    QList<Descriptor> items_;
    QList<Field> fields_;
    QByteArray data_;
    std::shared_ptr<const Specifier> specifier_;
    int depth_ = 0;
};

// The error of a script run, as the platform's error dictionary: either part may be missing.
struct Failure {
    std::optional<qint64> number;
    std::optional<QString> message;
    bool operator==(const Failure&) const = default;
};

// The error numbers the script layer and its applications use.
namespace errors {
inline constexpr qint64 applicationNotRunning = -600;
inline constexpr qint64 notUnderstood = -1708;
inline constexpr qint64 timedOut = -1712;
inline constexpr qint64 missingObject = -1728;
inline constexpr qint64 accessRefused = -1743;
inline constexpr qint64 cantMakeType = -1700;
inline constexpr qint64 syntax = -2741;
inline constexpr qint64 undefinedVariable = -2753;
inline constexpr qint64 general = -2700;
} // namespace errors

template <class T> using Outcome = std::variant<T, Failure>;

} // namespace kelo::script
