#include "app/desktop/device_menu.h"

#include "app/common/when_finished.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace kelo {
namespace {

// An item's title in the user's language.
QString shown(const QString& title) {
    // translate looks the title up by its UTF-8 source text and returns that text when there is no
    // translation.
    return QCoreApplication::translate("kelo::MenuLayout", title.toUtf8().constData());
}

// The key hints are Qt's key names in the user's language (Qt's own translations); the names a
// translation of Qt leaves in English are ours, which are searched first.
[[maybe_unused]] constexpr const char* keyNames[] = {QT_TRANSLATE_NOOP("QShortcut", "Return")};

} // namespace

DeviceMenu::DeviceMenu(Perform perform, CheckState checkState, PlayerSource players)
    : perform_(std::move(perform)), checkState_(std::move(checkState)),
      players_(std::move(players)), root_(std::make_unique<QMenu>()) {
    root_->setTitle(QStringLiteral("Kelo HD"));
    fill(*root_, menuTree());
}

DeviceMenu::~DeviceMenu() = default;

QAction* DeviceMenu::actionForKey(QKeyCombination key) const {
    return keys_.value(key);
}

void DeviceMenu::fill(QMenu& menu, const std::vector<MenuEntry>& entries, bool translate) {
    if (translate)
        QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this, &menu] { updateChecks(menu); });
    for (const MenuEntry& entry : entries) {
        if (entry.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (entry.listsPlayers) {
            playerMenu_ = menu.addMenu(shown(entry.title));
            QObject::connect(playerMenu_, &QMenu::aboutToShow, playerMenu_,
                             [this] { openPlayers(); });
            continue;
        }
        if (!entry.submenu.empty()) {
            QMenu* submenu = menu.addMenu(shown(entry.title));
            fill(*submenu, entry.submenu);
            continue;
        }
        // The key is shown as text after a tab: a QAction shortcut would never fire in the
        // device's window and would take Return, Space and Escape from the open menu.
        QString text = translate ? shown(entry.title) : entry.title;
        if (!entry.key.isEmpty()) text += u'\t' + entry.key.toString(QKeySequence::NativeText);
        QAction* action = menu.addAction(text);
        action->setData(entry.value);
        action->setCheckable(checkMark(entry, MenuCheckState{}).has_value());
        action->setEnabled(entry.enabled);
        entries_.insert(action, &entry);
        if (!entry.key.isEmpty()) keys_.insert(entry.key[0], action);
        QObject::connect(action, &QAction::triggered, action,
                         [this, &entry] { perform_(entry.command, entry.value); });
    }
}

void DeviceMenu::openPlayers() {
    if (!players_.known) return;
    showPlayers(players_.known());
    if (!players_.find) return;
    const int search = ++playerSearch_;
    whenFinished(players_.find(), playerMenu_,
                 [this, search](const std::optional<std::vector<MenuEntry>>& found) {
                     if (search != playerSearch_ || !found || *found == playerEntries_) return;
                     showPlayers(*found);
                 });
}

void DeviceMenu::showPlayers(std::vector<MenuEntry> entries) {
    // The submenu's entries are owned here; its actions go before the entries they point to.
    // The keyboard's place stays on the player it was on.
    const QVariant active =
        playerMenu_->activeAction() ? playerMenu_->activeAction()->data() : QVariant();
    for (QAction* action : playerMenu_->actions())
        entries_.remove(action);
    playerMenu_->clear();
    playerEntries_ = std::move(entries);
    fill(*playerMenu_, playerEntries_, false);
    updateChecks(*playerMenu_);
    if (!active.isValid()) return;
    for (QAction* action : playerMenu_->actions())
        if (action->data() == active) playerMenu_->setActiveAction(action);
}

void DeviceMenu::updateChecks(QMenu& menu) const {
    const MenuCheckState state = checkState_();
    for (QAction* action : menu.actions()) {
        const MenuEntry* entry = entries_.value(action);
        if (!entry) continue;
        // Triggering a checkable action flips its mark, so choosing the shell already in use
        // unticks it; this ticks it again before the menu shows. setChecked does not emit
        // triggered, so no command runs.
        if (const auto checked = checkMark(*entry, state)) action->setChecked(*checked);
    }
}

} // namespace kelo
