#pragma once

#include "app/bridge/music_types.h"

#include <QString>
#include <optional>

namespace kelo {

// Whether the MPRIS2 player runs, and starting it. UI thread only.
class PlayerLauncher {
public:
    virtual ~PlayerLauncher() = default;
    // The player's bus name has an owner.
    virtual bool isRunning() = 0;
    // Starts the player without waiting for it; the error when it cannot be started.
    virtual std::optional<MusicError> launch() = 0;
};

// The player named by KELO_PLAYER on the session bus. Only the default player, kelo-music, is
// launched; it is started detached and has no window. UI thread only.
class MprisPlayerLauncher final : public PlayerLauncher {
public:
    explicit MprisPlayerLauncher(QString player);

    bool isRunning() override;
    std::optional<MusicError> launch() override;

    // $KELO_MUSIC_BIN, else kelo-music next to the running program, else kelo-music on PATH;
    // "" when none is an executable file.
    static QString findMusicProgram();

    static constexpr auto defaultPlayer = "kelo";

private:
    QString player_;
};

} // namespace kelo
