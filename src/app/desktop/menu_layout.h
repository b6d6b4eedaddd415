#pragma once

#include "app/bridge/player_directory.h"
#include "app/settings/app_settings.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace kelo {

// What a menu item does when chosen.
enum class MenuCommand {
    none, // an item that only holds a submenu, or a separator
    about,
    choosePlayer, // value: the player's name after "org.mpris.MediaPlayer2."
    hide,
    quit,
    playPause,
    nextSong,
    previousSong,
    volumeUp,
    volumeDown,
    goBack,
    goHome,
    tabLeft,
    tabRight,
    lock,
    unlock,
    setShell,  // value: a Shell raw value
    setAccent, // value: an Accent raw value
    setSize,   // value: the preset's factor
    minimize,
    close,
    toggleOnTop,
};

// One entry of the device's menu tree: a separator (no title), an item with a command, an item
// holding a submenu, or one whose submenu lists the music players when it opens. A plain value;
// thread-safe.
struct MenuEntry {
    QString title;
    MenuCommand command = MenuCommand::none;
    // The key equivalent; empty when the item has none.
    QKeySequence key;
    // The choice the item stands for: a raw value text for shells and accents, a double for sizes.
    QVariant value;
    std::vector<MenuEntry> submenu;
    bool enabled = true;
    // The submenu is playerMenuEntries() of the players found each time it opens.
    bool listsPlayers = false;

    bool isSeparator() const { return title.isEmpty(); }
    bool operator==(const MenuEntry&) const = default;
};

// A window-size preset.
struct SizePreset {
    QString title;
    double factor;
};

// The presets, smallest first: Small 0.8, Regular 1, Large 1.25, Extra Large 1.5.
const QList<SizePreset>& sizePresets();

// The four menus, in order ("Kelo HD", "Controls", "Look", "Window"), each an entry holding its
// submenu. Command keys are Ctrl and Option keys Alt.
const std::vector<MenuEntry>& menuTree();

// What the check marks depend on.
struct MenuCheckState {
    bool onTop = false;
    Shell shell = Shell::platinum;
    Accent accent = Accent::orange;
    double scale = 1.0;
    // The MPRIS2 player in use.
    QString player;
};

// The "Music Player" submenu: the built-in kelo-music first, always, then the players `found`
// on the bus by what they call themselves (their name when they say nothing; both when two
// call themselves alike), in alphabetical order; `current` is listed as not running when it
// is not among them. With `fromEnvironment` every player is greyed out under a line saying
// KELO_PLAYER chose it. Titles are in the user's language.
std::vector<MenuEntry> playerMenuEntries(const QList<FoundPlayer>& found, const QString& current,
                                         bool fromEnvironment);

// Whether the entry shows a check mark in `state`; no value for entries that have none. A size
// is checked only when its factor equals the scale exactly.
std::optional<bool> checkMark(const MenuEntry& entry, const MenuCheckState& state);

} // namespace kelo
