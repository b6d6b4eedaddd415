#pragma once

#include <QString>

namespace kelo {

// Which MPRIS2 player a run drives. A plain value; thread-safe.
struct PlayerSelection {
    // The name after "org.mpris.MediaPlayer2.".
    QString player;
    // KELO_PLAYER chose it: the menu's choice does not apply in this run.
    bool fromEnvironment = false;
    // A line for standard error when KELO_PLAYER named no player and was passed over.
    QString warning;

    bool operator==(const PlayerSelection&) const = default;
};

// KELO_PLAYER (`environment`) when it names a player, else the stored choice when it names one,
// else the built-in kelo-music.
PlayerSelection selectPlayer(const QString& environment, const QString& stored);

} // namespace kelo
