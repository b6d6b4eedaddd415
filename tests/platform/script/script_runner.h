/*
 * Helpers that compile and run a script in a given environment and reduce the outcome to something
 * a test can compare.
 */
#pragma once

#include "platform/script/comparison.h"
#include "platform/script/script.h"

#include <QString>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it stands in QString's own namespace, the
// global one.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace kelo::script::testing {

// Compiles and runs `source`; the result in its literal form, or "error <number>" for a failure.
inline QString runScript(const QString& source, Environment& environment) {
    const CompiledScript script(source, environment);
    const auto outcome = script.execute(environment);
    // A failure without a number reads as "error 0".
    if (const auto* failure = std::get_if<Failure>(&outcome))
        return QStringLiteral("error %1").arg(failure->number.value_or(0));
    return literalForm(std::get<Descriptor>(outcome));
}

// Gives the failure itself; a script that ends in a value gives a default-constructed Failure.
inline Failure failureOf(const QString& source, Environment& environment) {
    const CompiledScript script(source, environment);
    const auto outcome = script.execute(environment);
    if (const auto* failure = std::get_if<Failure>(&outcome)) return *failure;
    return Failure{};
}

} // namespace kelo::script::testing
