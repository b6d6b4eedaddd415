#include "app/desktop/desktop_shell.h"

#include "app/feedback/feedback.h"
#include "app/views/window/kelo_window.h"

#include <QMenu>

namespace kelo {

DesktopShell::DesktopShell(KeloWindow& window, KeloController& controller, QObject* parent)
    : DesktopShell(window, controller, Feedback::shared(), Clock::system(), parent) {}

DesktopShell::DesktopShell(KeloWindow& window, KeloController& controller,
                           NavigationFeedback& feedback, Clock& clock, QObject* parent)
    : QObject(parent), actions_(window, controller, feedback),
      menu_(
          [this](MenuCommand command, const QVariant& value) { actions_.perform(command, value); },
          [this] { return actions_.checkState(); }),
      keys_(window, menu_), opener_(window, menu_.menu()), swipes_(window, controller, clock) {}

} // namespace kelo
