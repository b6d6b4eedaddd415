#pragma once

#include "app/bridge/script_compiler.h"
#include "platform/library/music_folder_library.h"
#include "platform/music_app/folder_library_source.h"
#include "platform/music_app/music_application.h"
#include "platform/script/application.h"

namespace kelo {

// Scripts of the script layer, addressed to the Music application facade over the MPRIS2 player
// and the music-folder library. Created, used and destroyed on the script worker thread.
class ScriptLayerCompiler final : public ScriptCompiler {
public:
    ScriptLayerCompiler(MusicFolderLocations locations, QString player);
    ~ScriptLayerCompiler() override;

    std::unique_ptr<CompiledScriptHandle> compile(const QString& source) override;
    void usePlayer(const QString& player) override { music_.setPlayer(player); }

private:
    MusicFolderLibrary library_;
    music_app::FolderLibrarySource source_;
    music_app::MusicApplication music_;
    script::Environment environment_;
};

} // namespace kelo
