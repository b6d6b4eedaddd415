/*
 * Wires the desktop parts to one window and feeds the menu its list of players. A chosen item goes
 * from the menu into DesktopActions, and the check marks read their state back from there. The
 * key, right-click and swipe handlers come after the menu, since the first two take it as an
 * argument.
 */
#include "app/desktop/desktop_shell.h"

#include "app/common/when_finished.h"
#include "app/controller/kelo_controller.h"
#include "app/feedback/feedback.h"
#include "app/player/player_model.h"
#include "app/views/window/kelo_window.h"

#include <QMenu>
#include <QPromise>
#include <memory>

namespace kelo {

DesktopShell::DesktopShell(KeloWindow& window, KeloController& controller,
                           bool playerFromEnvironment, QObject* parent)
    : DesktopShell(window, controller, Feedback::shared(), Clock::system(), playerFromEnvironment,
                   parent) {}

DesktopShell::DesktopShell(KeloWindow& window, KeloController& controller,
                           NavigationFeedback& feedback, Clock& clock, bool playerFromEnvironment,
                           QObject* parent)
    : QObject(parent), actions_(window, controller, feedback, playerFromEnvironment),
      menu_(
          [this](MenuCommand command, const QVariant& value) { actions_.perform(command, value); },
          [this] { return actions_.checkState(); }, playerSource(controller)),
      keys_(window, menu_), opener_(window, menu_.menu()), swipes_(window, controller, clock) {}

DeviceMenu::PlayerSource DesktopShell::playerSource(KeloController& controller) {
    PlayerModel& player = controller.player();
    auto known = [this, &player] {
        return playerMenuEntries(foundPlayers_, player.player(), actions_.playerFromEnvironment());
    };
    auto find = [this, known] {
        // QPromise can be moved but not copied, so the callback holds it through a shared pointer
        // and stays copyable. If the callback is dropped without running, the promise goes with it
        // and the future ends cancelled.
        auto promise = std::make_shared<QPromise<std::vector<MenuEntry>>>();
        promise->start();
        whenFinished(findPlayers(), this,
                     [this, known, promise](const std::optional<QList<FoundPlayer>>& found) {
                         // Stored before known() runs, because known() builds its entries from
                         // this list. No answer counts as no players found.
                         foundPlayers_ = found.value_or(QList<FoundPlayer>());
                         promise->addResult(known());
                         promise->finish();
                     });
        return promise->future();
    };
    return {known, find};
}

} // namespace kelo
