/*
 * Samples the current time each second and formats the stored moment on request, for display and
 * for speech. A new minute emits ticked, which in turn emits announcementChanged; a new player or
 * a change of its line emits the latter too, because the announcement joins time, date and track.
 */
#include "app/views/device/device_clock.h"

#include "app/views/device/player_adapter.h"
#include "app/views/rules/device_texts.h"
#include "app/views/rules/spoken_texts.h"

#include <QLocale>

namespace kelo {

DeviceClock::DeviceClock(QObject* parent) : QObject(parent), now_(QDateTime::currentDateTime()) {
    // Sampling by the second keeps a new minute from showing much more than a second late.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const QDateTime now = QDateTime::currentDateTime();
        // The minute alone would miss a jump, such as waking from sleep, from 10:15 to 11:15 or to
        // 10:15 on another day.
        const bool minuteChanged = now.time().minute() != now_.time().minute() ||
                                   now.date() != now_.date() ||
                                   now.time().hour() != now_.time().hour();
        now_ = now;
        // Texts change at most once a minute; nothing redraws in between.
        if (minuteChanged) emit ticked();
    });
    timer_.start();
    connect(this, &DeviceClock::ticked, this, &DeviceClock::announcementChanged);
}

void DeviceClock::setPlayer(PlayerView* player) {
    if (player == player_) return;
    // Without this, the replaced player would go on triggering announcements.
    if (player_) disconnect(player_, nullptr, this, nullptr);
    player_ = player;
    if (player_)
        connect(player_, &PlayerView::lineChanged, this, &DeviceClock::announcementChanged);
    emit playerChanged();
    emit announcementChanged();
}

QString DeviceClock::announcement() const {
    // With no player set, the track part is an empty string.
    return SpokenTexts::clockAnnouncement(time(), spokenDate(),
                                          player_ ? player_->spokenTrack() : QString());
}

QString DeviceClock::time() const {
    return DeviceTexts::timeText(now_, QLocale());
}

QString DeviceClock::shortDate() const {
    return DeviceTexts::shortDateText(now_, QLocale());
}

QString DeviceClock::longDate() const {
    return DeviceTexts::longDateText(now_, QLocale());
}

QString DeviceClock::spokenDate() const {
    return DeviceTexts::spokenDateText(now_, QLocale());
}

} // namespace kelo
