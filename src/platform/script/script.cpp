#include "platform/script/script.h"

namespace kelo::script {

namespace ast {
struct Program {};
} // namespace ast

CompiledScript::CompiledScript(const QString& source, const Environment& environment) {
    Q_UNUSED(source);
    Q_UNUSED(environment);
    syntaxError_ = Failure{errors::syntax, QStringLiteral("The script layer is being built.")};
}

CompiledScript::~CompiledScript() = default;
CompiledScript::CompiledScript(CompiledScript&&) noexcept = default;
CompiledScript& CompiledScript::operator=(CompiledScript&&) noexcept = default;

std::variant<Descriptor, Failure> CompiledScript::execute(Environment& environment) const {
    Q_UNUSED(environment);
    return *syntaxError_;
}

} // namespace kelo::script
