/*
 * Samples the current time once a second and formats that stored sample on request, so the time
 * and date texts read after one tick agree with each other.
 */
#include "app/views/device_clock.h"

#include "app/views/device_texts.h"

#include <QLocale>

namespace kelo {

DeviceClock::DeviceClock(QObject* parent)
    : QObject(parent), now_(QDateTime::currentDateTime()) {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const QDateTime now = QDateTime::currentDateTime();
        // Hour and date are compared too, because a clock or zone change can keep the minute:
        // 10:15 to 11:15 must still announce.
        const bool minuteChanged = now.time().minute() != now_.time().minute() ||
                                   now.date() != now_.date() || now.time().hour() != now_.time().hour();
        now_ = now;
        // Texts change at most once a minute; nothing redraws in between.
        if (minuteChanged) emit ticked();
    });
    timer_.start();
}

QString DeviceClock::time() const { return DeviceTexts::timeText(now_, QLocale()); }

QString DeviceClock::shortDate() const { return DeviceTexts::shortDateText(now_, QLocale()); }

QString DeviceClock::longDate() const { return DeviceTexts::longDateText(now_, QLocale()); }

} // namespace kelo
