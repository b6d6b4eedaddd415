/*
 * Turns the controller's lock and screen stack into values QML can bind to, and the views' taps
 * into controller calls. Changes travel in a loop: a tap calls the controller, its stackChanged
 * signal runs updateTop(), and that refreshes the cached top screen and announces it. The home
 * lists are all built by walking SystemPages::homeItems() in order, so one index means the same
 * item in each of them and in openHomeItem().
 */
#include "app/views/device/navigation_adapter.h"

#include "app/controller/kelo_controller.h"
#include "app/feedback/navigation_feedback.h"
#include "app/views/rules/device_texts.h"
#include "app/views/rules/interaction_rules.h"
#include "app/views/rules/spoken_texts.h"
#include "app/views/rules/system_pages.h"

#include <QLocale>

namespace kelo {

Navigation::Navigation(KeloController& controller, QObject* parent)
    : QObject(parent), controller_(controller), top_(controller.top()) {
    connect(&controller_, &KeloController::lockedChanged, this, &Navigation::lockedChanged);
    // Goes through updateTop() instead of being forwarded like the lock signal, because a stack
    // change may leave an equal screen on top.
    connect(&controller_, &KeloController::stackChanged, this, &Navigation::updateTop);
}

bool Navigation::locked() const {
    return controller_.locked();
}

void Navigation::setLocked(bool locked) {
    // Emits nothing here: the views hear of the change through the controller's lockedChanged,
    // forwarded in the constructor.
    controller_.setLocked(locked);
}

void Navigation::updateTop() {
    ScreenRef top(controller_.top());
    if (top == top_) return;
    // Stored before the signal, since bindings woken by topChanged read page() and top() from this
    // copy.
    top_ = std::move(top);
    emit topChanged();
}

QString Navigation::pageFor(Screen::Kind kind) {
    switch (kind) {
    case Screen::Kind::home:
        return QStringLiteral("HomeView.qml");
    case Screen::Kind::music:
        return QStringLiteral("MusicView.qml");
    case Screen::Kind::playlist:
    case Screen::Kind::artist:
    case Screen::Kind::genre:
        return QStringLiteral("TrackListPage.qml");
    case Screen::Kind::album:
        return QStringLiteral("AlbumPage.qml");
    case Screen::Kind::more:
        return QStringLiteral("MoreView.qml");
    case Screen::Kind::settings:
        return QStringLiteral("SettingsView.qml");
    case Screen::Kind::about:
        return QStringLiteral("AboutView.qml");
    case Screen::Kind::clock:
        return QStringLiteral("ClockView.qml");
    case Screen::Kind::nowPlaying:
        return QStringLiteral("NowPlayingView.qml");
    case Screen::Kind::empty:
        return QStringLiteral("EmptyPage.qml");
    }
    // Reached only by a value that matches no case; leaving out a default lets compilers warn when
    // a new kind has no page.
    return QStringLiteral("EmptyPage.qml");
}

QStringList Navigation::homeTitles() const {
    QStringList titles;
    for (const auto& item : SystemPages::homeItems())
        titles << SystemPages::displayName(item.title);
    return titles;
}

QStringList Navigation::homeCaptions() const {
    QStringList captions = homeDescriptions();
    // Upper-cases the same strings screen readers get, so the two lists stay equal in length and
    // order.
    for (QString& caption : captions)
        caption = DeviceTexts::upper(caption, QLocale());
    return captions;
}

QStringList Navigation::homeDescriptions() const {
    QStringList descriptions;
    for (const auto& item : SystemPages::homeItems())
        descriptions << SystemPages::displayName(item.sub);
    return descriptions;
}

QStringList Navigation::moreNames() const {
    QStringList names;
    for (const QString& name : SystemPages::moreNames())
        names << SystemPages::displayName(name);
    return names;
}

QString Navigation::unlockHint() const {
    return SystemPages::unlockHint();
}

QString Navigation::spokenPage() const {
    // Reads the controller's own top, which updateTop() has just compared with the cached one when
    // topChanged fires.
    const Screen& top = controller_.top();
    return SpokenTexts::pageName(top, controller_.title(top));
}

QList<bool> Navigation::homeGlyphs() const {
    QList<bool> glyphs;
    // Tests the destination, not the title, so translating or rewording an item cannot move the
    // glyph.
    for (const auto& item : SystemPages::homeItems())
        glyphs << (item.go == Screen::music());
    return glyphs;
}

QList<double> Navigation::homeCaptionIndents() const {
    QList<double> indents;
    // Uses the same test as homeGlyphs(): the item that opens music gets 0.0, the others 2.0.
    for (const auto& item : SystemPages::homeItems())
        indents << (item.go == Screen::music() ? 0.0 : 2.0);
    return indents;
}

QString Navigation::emptyLine(const QString& what) {
    return SystemPages::emptyPageLine(what);
}

QString Navigation::pageName(const QString& name) {
    return SystemPages::displayName(name);
}

double Navigation::lockOffset(double translation) {
    return InteractionRules::lockDragOffset(translation);
}

bool Navigation::unlocks(double translation) {
    return InteractionRules::unlocks(translation);
}

void Navigation::back() {
    controller_.back();
}

void Navigation::home() {
    controller_.home();
}

void Navigation::chinBack() {
    // With fewer than two screens there is nothing to return to, so the button locks; with two or
    // more it goes back and leaves the lock alone.
    if (controller_.stack().size() < 2)
        controller_.setLocked(true);
    else
        controller_.back();
}

void Navigation::openHomeItem(int index) {
    const auto& items = SystemPages::homeItems();
    // An index outside the list is ignored: in a list of three, -1 and 3 both do nothing.
    if (index < 0 || index >= items.size()) return;
    controller_.push(items[index].go);
}

void Navigation::openMoreItem(int index) {
    const QStringList& names = SystemPages::moreNames();
    if (index < 0 || index >= names.size()) return;
    // Looks the destination up by the untranslated name; moreNames() gives the views the
    // translated one at the same index.
    controller_.push(SystemPages::moreDestination(names[index]));
}

void Navigation::openNowPlaying() {
    controller_.push(Screen::nowPlaying());
}

void Navigation::finishUnlock() {
    // Checked before the click, so a slide that ends after the device was unlocked makes no sound.
    if (!controller_.locked()) return;
    controller_.feedback().click();
    controller_.setLocked(false);
}

void Navigation::lock() {
    // Going home first means the next unlock reveals the home screen, as finishUnlock() does not
    // touch the stack.
    controller_.home();
    controller_.setLocked(true);
}

} // namespace kelo
