/*
 * Creates the process-wide bridge at the first call of shared(), which also reads the environment,
 * so later changes to it have no effect on the bridge.
 */
#include "app/bridge/music_bridge.h"
#include "app/bridge/script_layer_compiler.h"

#include <QCoreApplication>

namespace kelo {

namespace {

MusicBridge* sharedBridge = nullptr;

// Stops the worker before the application object goes, so that no script outlives it.
void stopSharedBridge() {
    delete sharedBridge;
    // Cleared so that a later shared() call builds a new bridge instead of returning a deleted
    // one.
    sharedBridge = nullptr;
}

} // namespace

MusicBridge& MusicBridge::shared() {
    if (!sharedBridge) {
        const QString player = music_app::MusicApplication::playerFromEnvironment();
        const MusicFolderLocations locations = MusicFolderLocations::fromEnvironment();
        // The factory captures copies, since it outlives this call.
        sharedBridge = new MusicBridge(
            [player, locations]() -> std::unique_ptr<ScriptCompiler> {
                return std::make_unique<ScriptLayerCompiler>(locations, player);
            },
            std::make_unique<MprisPlayerLauncher>(player), Clock::system());
        if (QCoreApplication::instance()) qAddPostRoutine(stopSharedBridge);
    }
    return *sharedBridge;
}

} // namespace kelo
