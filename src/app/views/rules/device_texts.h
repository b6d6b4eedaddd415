#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

// The device's locale-dependent texts: clock and date lines and upper-casing, from ICU's locale
// data. Pure functions, thread-safe.
namespace kelo::DeviceTexts {

// Hour and minute in the locale's own form (ICU skeleton "jmm"), with an AM/PM marker where the
// locale uses a 12-hour clock.
QString timeText(const QDateTime& time, const QLocale& locale);
// Abbreviated weekday, day and abbreviated month (skeleton "EEEdMMM"), upper case.
QString shortDateText(const QDateTime& time, const QLocale& locale);
// Full weekday, day and full month (skeleton "EEEEdMMMM"), upper case.
QString longDateText(const QDateTime& time, const QLocale& locale);

// Full weekday, day and full month as spoken: not upper-cased.
QString spokenDateText(const QDateTime& time, const QLocale& locale);

// Upper case by the locale's rules.
QString upper(QStringView text, const QLocale& locale);

// The lock screen's reminder of what plays: "▶" or "❙❙", two spaces, title, " · ", artist, all
// upper case.
QString nowPlayingLine(bool playing, QStringView title, QStringView artist, const QLocale& locale);

} // namespace kelo::DeviceTexts
