#pragma once

#include "app/bridge/script_compiler.h"
#include "platform/music_app/library_source.h"
#include "platform/music_app/music_application.h"
#include "platform/script/application.h"

#include <memory>

namespace kelo {

// Scripts of the script layer, addressed to the Music application facade over the MPRIS2 player
// and the music-folder library. Created, used and destroyed on the script worker thread.
class ScriptLayerCompiler final : public ScriptCompiler {
public:
    ScriptLayerCompiler(std::unique_ptr<music_app::LibrarySource> library, QString player);
    ~ScriptLayerCompiler() override;

    std::unique_ptr<CompiledScriptHandle> compile(const QString& source) override;

private:
    std::unique_ptr<music_app::LibrarySource> library_;
    music_app::MusicApplication music_;
    script::Environment environment_;
};

} // namespace kelo
