/*
 * Compiles scripts that all run against one environment, in which "Music" names the application
 * facade built over the folder library.
 */
#include "app/bridge/script_layer_compiler.h"

#include "platform/script/script.h"

namespace kelo {

namespace {

class LayerScript final : public CompiledScriptHandle {
public:
    LayerScript(const QString& source, script::Environment& environment)
        : script_(source, environment), environment_(environment) {}

    std::variant<script::Descriptor, script::Failure> execute() override {
        return script_.execute(environment_);
    }

private:
    script::CompiledScript script_;
    // Borrowed from the compiler, so a script must be destroyed before the compiler that made it.
    script::Environment& environment_;
};

} // namespace

// Members are built in declaration order, library first, because each is handed to the next.
ScriptLayerCompiler::ScriptLayerCompiler(MusicFolderLocations locations, QString player)
    : library_(std::move(locations)), source_(library_), music_(source_, std::move(player)) {
    environment_.add(QStringLiteral("Music"), music_);
}

ScriptLayerCompiler::~ScriptLayerCompiler() = default;

std::unique_ptr<CompiledScriptHandle> ScriptLayerCompiler::compile(const QString& source) {
    return std::make_unique<LayerScript>(source, environment_);
}

} // namespace kelo
