#pragma once

#include "platform/script/application.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace kelo::script {

// An application whose objects live in memory: a tree of objects with properties and element
// lists, with no player or other program behind it, so that scripts run against any terminology
// without side effects (tests and the script fuzzer use it). Commands from the terminology are
// recorded in `calls`. Used by one thread at a time.
class MemoryApplication : public Application {
public:
    struct Object {
        QString id;
        QString cls;
        QHash<QString, Descriptor> properties; // keys as the terminology spells them
        QHash<QString, QList<std::shared_ptr<Object>>> elements; // by singular class term
        Object* parent = nullptr;
    };

    explicit MemoryApplication(Terminology terminology);

    Object& root() { return root_; }
    // Adds a new object of class `cls` as an element of `parent`.
    Object& add(Object& parent, const QString& cls, QHash<QString, Descriptor> properties = {});
    // A reference to an object, as the application hands it out.
    Descriptor referenceTo(const Object& object) const;
    Object* find(const QString& id);
    // Properties that reject `set` with -10006 ("can't set").
    QStringList readOnly;

    QStringList calls; // "play user playlist id \"3\"", "playpause", ...

    const Terminology& terminology() const override { return terminology_; }
    Outcome<Descriptor> get(const Specifier& reference) override;
    std::optional<Failure> set(const Specifier& reference, const Descriptor& value) override;
    Outcome<qint64> count(const Specifier& reference) override;
    Outcome<bool> exists(const Specifier& reference) override;
    Outcome<Descriptor> make(const QString& element, const Descriptor& properties) override;
    std::optional<Failure> remove(const Specifier& reference) override;
    Outcome<Descriptor> duplicate(const Specifier& reference,
                                  const Specifier& destination) override;
    Outcome<Descriptor> command(const QString& name,
                                const std::optional<Descriptor>& directObject) override;

private:
    // The objects a reference designates (one for Index / Name / Id, all for Every).
    Outcome<QList<Object*>> objects(const Specifier& reference);
    Outcome<Object*> single(const Specifier& reference);
    Descriptor exported(const Descriptor& value) const;

    Terminology terminology_;
    Object root_;
    int nextId_ = 1;
};

} // namespace kelo::script
