#pragma once

#include "platform/script/application.h"
#include "platform/script/descriptor.h"
#include "platform/script/specifier.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>

namespace kelo::script {

namespace ast {
struct Program;
}

// A script made from source text. Parsing happens on construction, against the terminologies of
// the applications in `environment`; a syntax error is kept and reported by execute() as a
// Failure with number -2741 and a message naming the line. A script object is used by one thread
// at a time; it keeps no state between runs, so it may be executed any number of times.
class CompiledScript {
public:
    CompiledScript(const QString& source, const Environment& environment);
    ~CompiledScript();
    CompiledScript(CompiledScript&&) noexcept;
    CompiledScript& operator=(CompiledScript&&) noexcept;

    // The syntax error, when the source did not parse.
    const std::optional<Failure>& syntaxError() const { return syntaxError_; }

    // Runs the script: the value of its `return` (or of its last statement), or the error that
    // ended it. The environment must hold the same applications it was parsed against.
    std::variant<Descriptor, Failure> execute(Environment& environment) const;

private:
    std::unique_ptr<const ast::Program> program_;
    std::optional<Failure> syntaxError_;
};

} // namespace kelo::script
