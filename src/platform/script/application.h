#pragma once

#include "platform/script/descriptor.h"
#include "platform/script/specifier.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelo::script {

// The words an application adds to the language inside its tell blocks. Terms may have several
// words ("player state", "next track"); they are matched without regard to case, longest first.
struct Terminology {
    struct Element {
        QString singular; // "user playlist"
        QString plural;   // "user playlists"
    };
    QStringList properties; // "player state", "name", "persistent ID", ...
    QList<Element> elements;
    QStringList commands;  // commands with an optional direct object: "play", "next track", ...
    QStringList constants; // enumerated values: "off", "one", "all", ...
};

// The object model behind `tell application "<name>"`. The evaluator calls it with references it
// built from the script; every call returns a value or a Failure and must not throw.
// Called from the one thread that runs the script.
class Application {
public:
    virtual ~Application() = default;

    // The application's dictionary; consulted while a script is parsed, so it must be static.
    virtual const Terminology& terminology() const = 0;

    // A tell block addressed to the application starts or ends (they nest). What the
    // application reads between the outermost pair may be taken as one consistent moment, and
    // changes may be saved when the outermost ends; a failure to save fails the block.
    // `mentioned`: the terms the block's statements mention, so that an application may ask at
    // once for what the block will read.
    virtual void tellStarted(const QStringList& /*mentioned*/) {}
    virtual std::optional<Failure> tellEnded() { return std::nullopt; }

    // The value of a property or element. An element comes back as a Reference descriptor.
    virtual Outcome<Descriptor> get(const Specifier& reference) = 0;
    virtual std::optional<Failure> set(const Specifier& reference, const Descriptor& value) = 0;
    // The number of elements a reference (Every form) designates.
    virtual Outcome<qint64> count(const Specifier& reference) = 0;
    virtual Outcome<bool> exists(const Specifier& reference) = 0;
    // `make new <element> with properties {...}`; returns a reference to the new object.
    virtual Outcome<Descriptor> make(const QString& element, const Descriptor& properties) = 0;
    virtual std::optional<Failure> remove(const Specifier& reference) = 0;
    // `duplicate <reference> to <container>`.
    virtual Outcome<Descriptor> duplicate(const Specifier& reference,
                                          const Specifier& destination) = 0;
    // One of the terminology's commands, with its direct object if the script gave one.
    virtual Outcome<Descriptor> command(const QString& name,
                                        const std::optional<Descriptor>& directObject) = 0;
};

// The applications a script may address, by the name in `tell application "<name>"`. Holds
// pointers it does not own. Used by one thread at a time.
class Environment {
public:
    // Names are matched without regard to case, as the platform does.
    void add(const QString& name, Application& application) {
        applications_.insert(name.toLower(), &application);
    }
    // Null for an unknown name.
    Application* find(const QString& name) const {
        return applications_.value(name.toLower(), nullptr);
    }

private:
    QHash<QString, Application*> applications_;
};

} // namespace kelo::script
