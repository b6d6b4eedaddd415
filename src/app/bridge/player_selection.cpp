/*
 * Tests both candidate names with MusicApplication::isPlayerName, so the player returned has
 * either passed that test or is the built-in one.
 */
#include "app/bridge/player_selection.h"

#include "app/bridge/music_operations.h"
#include "platform/music_app/music_application.h"

namespace kelo {

PlayerSelection selectPlayer(const QString& environment, const QString& stored) {
    using music_app::MusicApplication;
    const QString named = environment.trimmed();
    if (MusicApplication::isPlayerName(named)) return {named, true, {}};
    PlayerSelection selection{
        MusicApplication::isPlayerName(stored) ? stored : QString::fromLatin1(builtInPlayer),
        false,
        {}};
    // A blank or unset KELO_PLAYER is passed over silently; only text that fails the test is
    // reported.
    if (!named.isEmpty())
        selection.warning =
            QStringLiteral("kelo: KELO_PLAYER '%1' is not an MPRIS2 player name; using %2")
                .arg(named, selection.player);
    return selection;
}

} // namespace kelo
