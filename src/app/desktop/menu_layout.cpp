#include "app/desktop/menu_layout.h"

namespace kelo {
namespace {

MenuEntry item(const char* title, MenuCommand command, QKeySequence key = {}) {
    return {QString::fromUtf8(title), command, key, {}, {}};
}

MenuEntry separator() {
    return {};
}

MenuEntry menu(const char* title, std::vector<MenuEntry> entries) {
    return {QString::fromUtf8(title), MenuCommand::none, {}, {}, std::move(entries)};
}

QString capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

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
    for (const SizePreset& preset : sizePresets())
        items.push_back({preset.title, MenuCommand::setSize, {}, preset.factor, {}});
    return items;
}

std::vector<MenuEntry> buildTree() {
    using C = MenuCommand;
    return {
        menu("Kelo HD",
             {
                 item("About Kelo HD", C::about),
                 separator(),
                 item("Music Automation Permission…", C::automationPermission),
                 separator(),
                 item("Hide Kelo HD", C::hide, Qt::CTRL | Qt::Key_H),
                 separator(),
                 item("Quit Kelo HD", C::quit, Qt::CTRL | Qt::Key_Q),
             }),
        menu("Controls",
             {
                 item("Play / Pause", C::playPause, Qt::Key_Space),
                 item("Next Song", C::nextSong, Qt::CTRL | Qt::Key_Right),
                 item("Previous Song", C::previousSong, Qt::CTRL | Qt::Key_Left),
                 item("Volume Up", C::volumeUp, Qt::CTRL | Qt::Key_Up),
                 item("Volume Down", C::volumeDown, Qt::CTRL | Qt::Key_Down),
                 separator(),
                 item("Back", C::goBack, Qt::CTRL | Qt::Key_BracketLeft),
                 item("Back (Escape)", C::goBack, Qt::Key_Escape),
                 item("Home", C::goHome, Qt::CTRL | Qt::Key_1),
                 item("Previous Page", C::tabLeft, Qt::ALT | Qt::Key_Left),
                 item("Next Page", C::tabRight, Qt::ALT | Qt::Key_Right),
                 separator(),
                 item("Lock", C::lock, Qt::CTRL | Qt::Key_L),
                 item("Unlock", C::unlock, Qt::Key_Return),
             }),
        menu("Look",
             {
                 menu("Device Colour", shellItems()),
                 menu("Accent Colour", accentItems()),
                 menu("Size", sizeItems()),
             }),
        menu("Window",
             {
                 item("Minimize", C::minimize, Qt::CTRL | Qt::Key_M),
                 item("Close", C::close, Qt::CTRL | Qt::Key_W),
                 separator(),
                 item("Keep on Top", C::toggleOnTop),
             }),
    };
}

} // namespace

const QList<SizePreset>& sizePresets() {
    static const QList<SizePreset> presets{
        {QStringLiteral("Small"), 0.8},
        {QStringLiteral("Regular"), 1.0},
        {QStringLiteral("Large"), 1.25},
        {QStringLiteral("Extra Large"), 1.5},
    };
    return presets;
}

const std::vector<MenuEntry>& menuTree() {
    static const std::vector<MenuEntry> tree = buildTree();
    return tree;
}

std::optional<bool> checkMark(const MenuEntry& entry, const MenuCheckState& state) {
    switch (entry.command) {
    case MenuCommand::toggleOnTop:
        return state.onTop;
    case MenuCommand::setShell:
        return entry.value.toString() == rawValue(state.shell);
    case MenuCommand::setAccent:
        return entry.value.toString() == rawValue(state.accent);
    case MenuCommand::setSize:
        return entry.value.typeId() == QMetaType::Double && entry.value.toDouble() == state.scale;
    default:
        return std::nullopt;
    }
}

} // namespace kelo
