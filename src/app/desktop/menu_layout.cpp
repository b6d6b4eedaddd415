/*
 * Describes the device menu as plain data, which DeviceMenu turns into actions. The fixed tree is
 * built once and keeps its titles in English, to be translated when the actions are made; the
 * players' entries are built anew on each call and come already translated. An entry's value does
 * double duty: it is the argument handed over with the command, and it is what checkMark()
 * compares with the current state.
 */
#include "app/desktop/menu_layout.h"

#include "app/bridge/music_operations.h"

#include <QCoreApplication>
#include <algorithm>

namespace kelo {
namespace {

// The title stays the untranslated source text, since DeviceMenu uses it as the lookup key for the
// translation. The value is left invalid: these commands need no choice.
MenuEntry item(const char* title, MenuCommand command, QKeySequence key = {}) {
    return {QString::fromUtf8(title), command, key, {}, {}};
}

// A default entry has an empty title, which is the whole test in isSeparator(). An item whose
// title came out empty would therefore turn into a separator too.
MenuEntry separator() {
    return {};
}

MenuEntry menu(const char* title, std::vector<MenuEntry> entries) {
    return {QString::fromUtf8(title), MenuCommand::none, {}, {}, std::move(entries)};
}

// The submenu is left empty here and filled each time it opens. Without the flag DeviceMenu would
// take the entry for an ordinary item, as it has no submenu entries.
MenuEntry players(const char* title) {
    MenuEntry entry{QString::fromUtf8(title), MenuCommand::none, {}, {}, {}};
    entry.listsPlayers = true;
    return entry;
}

// The shells' and accents' item titles, for translation.
[[maybe_unused]] constexpr const char* choiceTitles[] = {
    QT_TRANSLATE_NOOP("kelo::MenuLayout", "Platinum"),
    QT_TRANSLATE_NOOP("kelo::MenuLayout", "Black"),
    QT_TRANSLATE_NOOP("kelo::MenuLayout", "Orange"),
    QT_TRANSLATE_NOOP("kelo::MenuLayout", "Magenta"),
    QT_TRANSLATE_NOOP("kelo::MenuLayout", "Blue"),
    QT_TRANSLATE_NOOP("kelo::MenuLayout", "Green"),
    QT_TRANSLATE_NOOP("kelo::MenuLayout", "Red"),
};

// Turns "black" into "Black". The result has to match a text in choiceTitles letter for letter, or
// the item is shown untranslated.
QString capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// The raw value is used twice: capitalised as the title, and unchanged as the value that
// checkMark() compares.
std::vector<MenuEntry> shellItems() {
    std::vector<MenuEntry> items;
    for (Shell shell : allShells())
        items.push_back(
            {capitalised(rawValue(shell)), MenuCommand::setShell, {}, rawValue(shell), {}});
    return items;
}

std::vector<MenuEntry> accentItems() {
    std::vector<MenuEntry> items;
    for (Accent accent : allAccents())
        items.push_back(
            {capitalised(rawValue(accent)), MenuCommand::setAccent, {}, rawValue(accent), {}});
    return items;
}

std::vector<MenuEntry> sizeItems() {
    std::vector<MenuEntry> items;
    // The factor goes into the value as a double, the one type checkMark() accepts for sizes.
    for (const SizePreset& preset : sizePresets())
        items.push_back({preset.title, MenuCommand::setSize, {}, preset.factor, {}});
    return items;
}

// An entry carries one key equivalent, so going back appears twice, once for each of its keys.
// Keys must be unique across the tree: DeviceMenu files actions by key in a hash, where a later
// entry would replace an earlier one. It files the first stroke of a sequence, so a sequence of
// several strokes would fire on its first.
std::vector<MenuEntry> buildTree() {
    using C = MenuCommand;
    return {
        menu(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Kelo HD"),
             {
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "About Kelo HD"), C::about),
                 separator(),
                 players(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Music Player")),
                 separator(),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Hide Kelo HD"), C::hide,
                      Qt::CTRL | Qt::Key_H),
                 separator(),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Quit Kelo HD"), C::quit,
                      Qt::CTRL | Qt::Key_Q),
             }),
        menu(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Controls"),
             {
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Play / Pause"), C::playPause,
                      Qt::Key_Space),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Next Song"), C::nextSong,
                      Qt::CTRL | Qt::Key_Right),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Previous Song"), C::previousSong,
                      Qt::CTRL | Qt::Key_Left),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Volume Up"), C::volumeUp,
                      Qt::CTRL | Qt::Key_Up),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Volume Down"), C::volumeDown,
                      Qt::CTRL | Qt::Key_Down),
                 separator(),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Back"), C::goBack,
                      Qt::CTRL | Qt::Key_BracketLeft),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Back (Escape)"), C::goBack,
                      Qt::Key_Escape),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Home"), C::goHome,
                      Qt::CTRL | Qt::Key_1),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Previous Page"), C::tabLeft,
                      Qt::ALT | Qt::Key_Left),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Next Page"), C::tabRight,
                      Qt::ALT | Qt::Key_Right),
                 separator(),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Lock"), C::lock, Qt::CTRL | Qt::Key_L),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Unlock"), C::unlock, Qt::Key_Return),
             }),
        menu(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Look"),
             {
                 menu(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Device Colour"), shellItems()),
                 menu(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Accent Colour"), accentItems()),
                 menu(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Size"), sizeItems()),
             }),
        menu(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Window"),
             {
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Minimize"), C::minimize,
                      Qt::CTRL | Qt::Key_M),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Close"), C::close,
                      Qt::CTRL | Qt::Key_W),
                 separator(),
                 item(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Keep on Top"), C::toggleOnTop),
             }),
    };
}

} // namespace

const QList<SizePreset>& sizePresets() {
    // QT_TRANSLATE_NOOP marks the text for translation and leaves the literal as it is, which is
    // why QStringLiteral can wrap it.
    static const QList<SizePreset> presets{
        {QStringLiteral(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Small")), 0.8},
        {QStringLiteral(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Regular")), 1.0},
        {QStringLiteral(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Large")), 1.25},
        {QStringLiteral(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Extra Large")), 1.5},
    };
    return presets;
}

const std::vector<MenuEntry>& menuTree() {
    // Must live at a fixed address for the rest of the run: DeviceMenu's actions keep pointers and
    // references to these entries. Returning a copy would leave them dangling.
    static const std::vector<MenuEntry> tree = buildTree();
    return tree;
}

std::vector<MenuEntry> playerMenuEntries(const QList<FoundPlayer>& found, const QString& current,
                                         bool fromEnvironment) {
    // Fixed texts are translated here because DeviceMenu shows these titles as they are, so that a
    // player's name is never looked up as if it were a menu text.
    const auto translated = [](const char* text) {
        return QCoreApplication::translate("kelo::MenuLayout", text);
    };
    const QString builtIn = QString::fromLatin1(builtInPlayer);
    QList<FoundPlayer> others;
    // The built-in player gets its own row at the end, so one found on the bus is skipped here
    // rather than listed twice.
    for (const FoundPlayer& player : found)
        if (player.name != builtIn && !others.contains(player)) others.append(player);
    const auto labelOf = [](const FoundPlayer& player) {
        return player.identity.isEmpty() ? player.name : player.identity;
    };
    struct Row {
        QString title;
        QString name;
    };
    QList<Row> rows;
    for (const FoundPlayer& player : others) {
        const QString label = labelOf(player);
        // The count includes the player itself, so more than one means that another has the same
        // label.
        const bool shared = std::count_if(others.begin(), others.end(), [&](const auto& other) {
                                return labelOf(other) == label;
                            }) > 1;
        // Two players "a" and "b" that both call themselves "Tunes" become "Tunes (a)" and "Tunes
        // (b)". A label that is already the name gets no suffix. Passing both texts in one arg()
        // call keeps a "%2" inside a label from being replaced.
        rows.append({shared && label != player.name
                         ? QStringLiteral("%1 (%2)").arg(label, player.name)
                         : label,
                     player.name});
    }
    // The built-in player counts as found even when the bus did not list it, so it never gets a
    // "not running" row.
    const bool currentFound =
        current == builtIn ||
        std::any_of(others.begin(), others.end(),
                    [&current](const FoundPlayer& player) { return player.name == current; });
    if (!currentFound)
        rows.append(
            {translated(QT_TRANSLATE_NOOP("kelo::MenuLayout", "%1 (not running)")).arg(current),
             current});
    // The row of a player that is not running is sorted in with the others. The built-in row is
    // put in front only afterwards, or it would be sorted away from the top.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
    });
    // kelo-music calls itself so; it is listed also while it does not run, since it is started
    // when it is needed.
    rows.prepend({QString::fromLatin1(builtInPlayerIdentity), builtIn});

    std::vector<MenuEntry> entries;
    if (fromEnvironment) {
        MenuEntry note{
            translated(QT_TRANSLATE_NOOP("kelo::MenuLayout", "Chosen by KELO_PLAYER for this run")),
            MenuCommand::none,
            {},
            {},
            {}};
        // The note has no command and therefore no check mark; disabled, it reads as a plain line
        // of text.
        note.enabled = false;
        entries.push_back(note);
    }
    for (const Row& row : rows) {
        MenuEntry entry{row.title, MenuCommand::choosePlayer, {}, row.name, {}};
        // The rows keep their command and value even when greyed out, so the check mark still
        // shows which player is in use.
        entry.enabled = !fromEnvironment;
        entries.push_back(entry);
    }
    return entries;
}

// DeviceMenu also calls this with a default state, just to learn whether an action is checkable.
// Whether there is a value must therefore depend on the command alone, never on the state.
std::optional<bool> checkMark(const MenuEntry& entry, const MenuCheckState& state) {
    switch (entry.command) {
    case MenuCommand::choosePlayer:
        return entry.value.toString() == state.player;
    case MenuCommand::toggleOnTop:
        return state.onTop;
    case MenuCommand::setShell:
        return entry.value.toString() == rawValue(state.shell);
    case MenuCommand::setAccent:
        return entry.value.toString() == rawValue(state.accent);
    case MenuCommand::setSize:
        // The type is tested first because QVariant would convert a text such as "1" to a number.
        // A scale of 0.8 checks Small, while 0.81 checks no size.
        return entry.value.typeId() == QMetaType::Double && entry.value.toDouble() == state.scale;
    default:
        return std::nullopt;
    }
}

} // namespace kelo
