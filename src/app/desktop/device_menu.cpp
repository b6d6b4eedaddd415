#include "app/desktop/device_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace kelo {
namespace {

// An item's title in the user's language.
QString shown(const QString& title) {
    return QCoreApplication::translate("kelo::MenuLayout", title.toUtf8().constData());
}

// The key hints are Qt's key names in the user's language (Qt's own translations); the names a
// translation of Qt leaves in English are ours, which are searched first.
[[maybe_unused]] constexpr const char* keyNames[] = {QT_TRANSLATE_NOOP("QShortcut", "Return")};

} // namespace

DeviceMenu::DeviceMenu(Perform perform, CheckState checkState)
    : perform_(std::move(perform)), checkState_(std::move(checkState)),
      root_(std::make_unique<QMenu>()) {
    root_->setTitle(QStringLiteral("Kelo HD"));
    fill(*root_, menuTree());
}

DeviceMenu::~DeviceMenu() = default;

QAction* DeviceMenu::actionForKey(QKeyCombination key) const {
    return keys_.value(key);
}

void DeviceMenu::fill(QMenu& menu, const std::vector<MenuEntry>& entries) {
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this, &menu] { updateChecks(menu); });
    for (const MenuEntry& entry : entries) {
        if (entry.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (!entry.submenu.empty()) {
            QMenu* submenu = menu.addMenu(shown(entry.title));
            fill(*submenu, entry.submenu);
            continue;
        }
        // The key is shown as text after a tab: a QAction shortcut would never fire in the
        // device's window and would take Return, Space and Escape from the open menu.
        QString text = shown(entry.title);
        if (!entry.key.isEmpty()) text += u'\t' + entry.key.toString(QKeySequence::NativeText);
        QAction* action = menu.addAction(text);
        action->setData(entry.value);
        action->setCheckable(checkMark(entry, MenuCheckState{}).has_value());
        entries_.insert(action, &entry);
        if (!entry.key.isEmpty()) keys_.insert(entry.key[0], action);
        QObject::connect(action, &QAction::triggered, action,
                         [this, &entry] { perform_(entry.command, entry.value); });
    }
}

void DeviceMenu::updateChecks(QMenu& menu) const {
    const MenuCheckState state = checkState_();
    for (QAction* action : menu.actions()) {
        const MenuEntry* entry = entries_.value(action);
        if (!entry) continue;
        if (const auto checked = checkMark(*entry, state)) action->setChecked(*checked);
    }
}

} // namespace kelo
