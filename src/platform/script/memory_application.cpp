/*
 * An in-memory object tree that answers the script interface. Specifiers are resolved by
 * objects(), which walks containers through single(), and both get() and the changing calls build
 * on that pair, so a failure at any level of a reference comes back unchanged to the caller.
 * Objects are owned by their parent's element lists, while raw pointers serve only for lookups and
 * back links. Successful set, make, remove and command calls leave a line in the shared call log.
 */
#include "platform/script/memory_application.h"

#include "platform/script/comparison.h"

namespace kelo::script {

namespace {

Failure missing(const Specifier& s) {
    return Failure{errors::missingObject, QStringLiteral("Can’t get %1.").arg(s.describe())};
}

// Depth-first search that reports through `found`. The check inside the innermost loop stops
// further descent once a match exists, so a hit is not replaced by a later one.
void collect(MemoryApplication::Object& o, const QString& id, MemoryApplication::Object*& found) {
    if (o.id == id) found = &o;
    for (auto& list : o.elements)
        for (auto& child : list)
            if (!found) collect(*child, id, found);
}

} // namespace

MemoryApplication::MemoryApplication(Terminology terminology)
    : terminology_(std::move(terminology)) {
    // The root takes id 0 and nextId_ starts at 1, so objects made by add() never share its id.
    root_.id = QStringLiteral("0");
    root_.cls = QStringLiteral("application");
}

// The parent's list owns the new object, and the object points back to its parent without owning
// it. Each object has its own heap allocation, so the returned reference stays valid when the list
// grows, until the object is removed. `parent` must belong to this tree.
MemoryApplication::Object& MemoryApplication::add(Object& parent, const QString& cls,
                                                  QHash<QString, Descriptor> properties) {
    auto o = std::make_shared<Object>();
    o->id = QString::number(nextId_++);
    o->cls = cls;
    o->properties = std::move(properties);
    o->parent = &parent;
    parent.elements[cls].append(o);
    return *o;
}

// The reference has no container, so objects() looks it up by id across the whole tree. It
// therefore keeps working when siblings are added or removed and positions shift. Once its object
// is removed, it resolves to a "Can’t get" failure.
Descriptor MemoryApplication::referenceTo(const Object& object) const {
    return Descriptor::reference(
        Specifier::element(nullptr, Specifier::Form::Id, object.cls, 0, object.id));
}

MemoryApplication::Object* MemoryApplication::find(const QString& id) {
    Object* found = nullptr;
    collect(root_, id, found);
    return found;
}

Outcome<QList<MemoryApplication::Object*>> MemoryApplication::objects(const Specifier& s) {
    // A property can stand for an object when its stored value is a reference: get() reads the
    // value and single() follows it. A property holding a plain value, such as text, designates no
    // object and fails.
    if (s.form == Specifier::Form::Property) {
        const Outcome<Descriptor> value = get(s);
        if (auto* f = std::get_if<Failure>(&value)) return *f;
        const Descriptor& d = std::get<Descriptor>(value);
        if (d.kind() != Descriptor::Kind::Reference) return missing(s);
        const Outcome<Object*> o = single(*d.specifier());
        if (auto* f = std::get_if<Failure>(&o)) return *f;
        return QList<Object*>{std::get<Object*>(o)};
    }
    // An id without a container is searched in the whole tree, which is the form referenceTo()
    // hands out. The class must match too, so a known id under another class term is reported as
    // missing.
    if (s.form == Specifier::Form::Id && !s.container) {
        Object* o = find(s.key);
        if (!o || o->cls != s.term) return missing(s);
        return QList<Object*>{o};
    }
    Object* container = &root_;
    // The container must resolve to exactly one object; without one, the search starts at the
    // root.
    if (s.container) {
        const Outcome<Object*> c = single(*s.container);
        if (auto* f = std::get_if<Failure>(&c)) return *f;
        container = std::get<Object*>(c);
    }
    QList<Object*> candidates;
    // Filtering comes before any selection, so an index counts only the objects that pass. The
    // filter reads properties through the callback, which gives nullopt for a property the object
    // lacks rather than an empty value.
    for (const auto& child : container->elements.value(s.term))
        if (!s.filter || s.filter->matches([&](const QString& p) -> std::optional<Descriptor> {
                const auto found = child->properties.constFind(p);
                if (found == child->properties.constEnd()) return std::nullopt;
                return *found;
            }))
            candidates.append(child.get());
    switch (s.form) {
    case Specifier::Form::Every:
        return candidates;
    case Specifier::Form::Index: {
        // Indexes start at 1 and negative ones count from the end. With three candidates, -1
        // becomes -1 + 3 + 1 = 3, the last one, while 0 stays 0 and -4 becomes 0, which the range
        // check rejects.
        qint64 i = s.index < 0 ? s.index + candidates.size() + 1 : s.index;
        if (i < 1 || i > candidates.size()) return missing(s);
        return QList<Object*>{candidates.at(i - 1)};
    }
    case Specifier::Form::Name:
        // Names need not be unique; the first match in element order wins.
        for (Object* o : candidates)
            if (valuesEqual(o->properties.value(QStringLiteral("name")), Descriptor::text(s.key)))
                return QList<Object*>{o};
        return missing(s);
    case Specifier::Form::Id:
        // With a container given, only its direct elements of the requested class are searched,
        // not deeper descendants.
        for (Object* o : candidates)
            if (o->id == s.key) return QList<Object*>{o};
        return missing(s);
    default:
        return missing(s);
    }
}

Outcome<MemoryApplication::Object*> MemoryApplication::single(const Specifier& s) {
    const Outcome<QList<Object*>> found = objects(s);
    if (auto* f = std::get_if<Failure>(&found)) return *f;
    const QList<Object*>& list = std::get<QList<Object*>>(found);
    // Every can yield no objects or several, and both are failures here. An Every reference whose
    // filter leaves one object is accepted.
    if (list.size() != 1) return missing(s);
    return list.first();
}

Descriptor MemoryApplication::exported(const Descriptor& value) const {
    return value;
}

Outcome<Descriptor> MemoryApplication::get(const Specifier& s) {
    if (s.form == Specifier::Form::Property) {
        Object* owner = &root_;
        if (s.container) {
            const Outcome<Object*> o = single(*s.container);
            if (auto* f = std::get_if<Failure>(&o)) return *f;
            owner = std::get<Object*>(o);
        }
        // The stored value is returned as it is: a reference held in a property is not followed
        // here, only in objects().
        const auto found = owner->properties.constFind(s.term);
        if (found == owner->properties.constEnd()) return missing(s);
        return *found;
    }
    const Outcome<QList<Object*>> found = objects(s);
    if (auto* f = std::get_if<Failure>(&found)) return *f;
    // Every gives a list even for one match or none, in element order.
    if (s.form == Specifier::Form::Every) {
        QList<Descriptor> refs;
        for (Object* o : std::get<QList<Object*>>(found))
            refs.append(referenceTo(*o));
        return Descriptor::list(refs);
    }
    // The forms that get here either failed above or produced exactly one object, so first() has
    // an element to return.
    return referenceTo(*std::get<QList<Object*>>(found).first());
}

std::optional<Failure> MemoryApplication::set(const Specifier& s, const Descriptor& value) {
    if (s.form != Specifier::Form::Property)
        return Failure{-10006, QStringLiteral("Can’t set %1.").arg(s.describe())};
    // Matched on the property term alone, so an entry applies to objects of every class. The check
    // comes before the container is resolved, so a read-only property on a missing object reports
    // -10006.
    if (readOnly.contains(s.term))
        return Failure{-10006, QStringLiteral("Can’t set %1.").arg(s.describe())};
    Object* owner = &root_;
    if (s.container) {
        const Outcome<Object*> o = single(*s.container);
        if (auto* f = std::get_if<Failure>(&o)) return *f;
        owner = std::get<Object*>(o);
    }
    // The property need not exist beforehand; insert() creates or replaces it. The log line
    // follows the change, so rejected calls leave no trace.
    owner->properties.insert(s.term, value);
    calls.append(QStringLiteral("set %1 to %2").arg(s.describe(), literalForm(value)));
    return std::nullopt;
}

Outcome<qint64> MemoryApplication::count(const Specifier& s) {
    const Outcome<QList<Object*>> found = objects(s);
    if (auto* f = std::get_if<Failure>(&found)) return *f;
    return qint64(std::get<QList<Object*>>(found).size());
}

Outcome<bool> MemoryApplication::exists(const Specifier& s) {
    // A failure to resolve becomes false instead of being passed on, so callers get a plain
    // answer.
    if (s.form == Specifier::Form::Property) return std::holds_alternative<Descriptor>(get(s));
    return std::holds_alternative<QList<Object*>>(objects(s));
}

Outcome<Descriptor> MemoryApplication::make(const QString& element, const Descriptor& properties) {
    QHash<QString, Descriptor> values;
    // If a label occurs twice, the later value replaces the earlier one. The new object goes
    // directly under the root.
    for (const auto& [label, value] : properties.fields())
        values.insert(label, value);
    Object& o = add(root_, element, values);
    calls.append(QStringLiteral("make %1").arg(element));
    return referenceTo(o);
}

std::optional<Failure> MemoryApplication::remove(const Specifier& s) {
    const Outcome<QList<Object*>> found = objects(s);
    if (auto* f = std::get_if<Failure>(&found)) return *f;
    // The pointers are collected before anything is erased. Several results can only be siblings
    // from one container, so erasing one, along with the elements it owns, does not free another
    // still waiting in this list.
    for (Object* o : std::get<QList<Object*>>(found)) {
        auto& siblings = o->parent->elements[o->cls];
        siblings.removeIf([o](const std::shared_ptr<Object>& p) { return p.get() == o; });
    }
    calls.append(QStringLiteral("delete %1").arg(s.describe()));
    return std::nullopt;
}

Outcome<Descriptor> MemoryApplication::duplicate(const Specifier& s, const Specifier& to) {
    const Outcome<Object*> source = single(s);
    if (auto* f = std::get_if<Failure>(&source)) return *f;
    const Outcome<Object*> destination = single(to);
    if (auto* f = std::get_if<Failure>(&destination)) return *f;
    const Object* from = std::get<Object*>(source);
    // The copy gets the source's class and properties and a new id, but none of its elements. The
    // properties are copied into the argument before the destination's list is changed.
    Object& copy = add(*std::get<Object*>(destination), from->cls, from->properties);
    return referenceTo(copy);
}

Outcome<Descriptor> MemoryApplication::command(const QString& name,
                                               const std::optional<Descriptor>& direct) {
    // Only commands in the terminology are accepted; any other name fails before the direct object
    // is looked at.
    if (!terminology_.commands.contains(name))
        return Failure{errors::notUnderstood, QStringLiteral("%1 is not understood.").arg(name)};
    QString call = name;
    if (direct) {
        // A reference must resolve to one object before the call is logged. The entry names that
        // object by class and name: "play" on a playlist named Jazz becomes "play playlist Jazz".
        if (direct->kind() == Descriptor::Kind::Reference) {
            const Outcome<Object*> o = single(*direct->specifier());
            if (auto* f = std::get_if<Failure>(&o)) return *f;
            const Object* target = std::get<Object*>(o);
            call += QStringLiteral(" %1 %2").arg(
                target->cls, target->properties.value(QStringLiteral("name")).stringValue());
        } else {
            call += QLatin1Char(' ') + literalForm(*direct);
        }
    }
    calls.append(call);
    return Descriptor();
}

} // namespace kelo::script
