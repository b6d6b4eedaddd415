/*
 * Parses the source once in the constructor and keeps either a program tree or a failure.
 * execute() then walks that tree with a new Evaluator for each run, so results don't pass from run
 * to run through this object.
 */
#include "platform/script/script.h"

#include "platform/script/evaluator.h"
#include "platform/script/parser.h"

namespace kelo::script {

CompiledScript::CompiledScript(const QString& source, const Environment& environment) {
    auto parsed = parseScript(source, environment);
    if (auto* error = std::get_if<SyntaxError>(&parsed)) {
        syntaxError_ = Failure{
            errors::syntax,
            QStringLiteral("Syntax error on line %1: %2").arg(error->line).arg(error->message)};
        return;
    }
    program_ = std::move(std::get<std::unique_ptr<ast::Program>>(parsed));
}

// Defaulted here because unique_ptr needs the complete ast::Program to delete it, and the header
// only declares it.
CompiledScript::~CompiledScript() = default;
CompiledScript::CompiledScript(CompiledScript&&) noexcept = default;
CompiledScript& CompiledScript::operator=(CompiledScript&&) noexcept = default;

std::variant<Descriptor, Failure> CompiledScript::execute(Environment& environment) const {
    // Must come first: after a failed parse program_ is null.
    if (syntaxError_) return *syntaxError_;
    return Evaluator(environment).run(*program_);
}

} // namespace kelo::script
