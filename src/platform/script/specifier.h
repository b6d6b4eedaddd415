#pragma once

#include "platform/script/descriptor.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelo::script {

// The condition of a `whose` filter: comparisons of a property of each candidate element with a
// value computed before the filter is sent, combined by and / or / not. A plain value.
struct Test {
    enum class Op {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Contains,
        StartsWith,
        EndsWith,
        And,
        Or,
        Not
    };
    Op op = Op::Equal;
    QString property;           // comparisons: the candidate's property term
    Descriptor value;           // comparisons: what it is compared with
    std::vector<Test> operands; // And, Or (two), Not (one)

    // Applies the condition with the language's comparison rules. `property` gives a candidate's
    // property by term; a property it cannot give makes that comparison false.
    bool matches(const std::function<std::optional<Descriptor>(const QString&)>& property) const;
};

// A reference to an application object, built from the outside in: `container` is the object it
// is taken from (null for the application itself). A plain value.
struct Specifier {
    enum class Form {
        Property, // `term` of container
        Index,    // element `term` number `index` (negative counts from the end) of container
        Name,     // element `term` named `key`
        Id,       // element `term` with the application's own id `key`
        Every,    // every element `term`
    };
    std::shared_ptr<const Specifier> container;
    Form form = Form::Property;
    QString term; // a property term or an element's singular class term, as the terminology has it
    qint64 index = 0;
    QString key;
    // Index and Every: only the elements that pass this test are counted or taken.
    std::optional<Test> filter;

    static std::shared_ptr<const Specifier> property(std::shared_ptr<const Specifier> container,
                                                     QString term);
    static std::shared_ptr<const Specifier> element(std::shared_ptr<const Specifier> container,
                                                    Form form, QString term, qint64 index = 0,
                                                    QString key = {});
    // A readable form for error messages, e.g. `track 3 of user playlist "Mix"`.
    QString describe() const;
};

using SpecifierPtr = std::shared_ptr<const Specifier>;

} // namespace kelo::script
