/*
 * Builds the device's locale-dependent texts with ICU. The date and time functions hand a skeleton
 * to one shared formatter, which asks ICU for the locale's best pattern and formats with it; the
 * display dates then pass through the upper-casing, the spoken one does not. Each call builds its
 * own generator and formatter, so no state is shared.
 */
#include "app/views/rules/device_texts.h"

#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

namespace kelo::DeviceTexts {
namespace {

// Copies the UTF-16 units, so the result does not depend on the view's lifetime.
icu::UnicodeString toIcu(QStringView text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QLocale& locale) {
    // The C locale names no language; its texts are English.
    if (locale.language() == QLocale::C) return icu::Locale::getUS();
    // QLocale joins language and country with an underscore, language tags with a hyphen: "de_DE"
    // becomes "de-DE". A tag that ICU rejects gives the root locale.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale where = icu::Locale::forLanguageTag(locale.name().replace(u'_', u'-').toStdString(), status);
    return U_FAILURE(status) ? icu::Locale::getRoot() : where;
}

// Returns an empty string if ICU fails at any step before formatting.
QString formatted(const QDateTime& time, const QLocale& locale, const char* skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = icuLocale(locale);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status)) return {};
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    if (U_FAILURE(status)) return {};
    icu::SimpleDateFormat format(pattern, where, status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString text;
    // Only the instant is passed on; the zone shown is ICU's default, not the one `time` carries.
    format.format(static_cast<UDate>(time.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

} // namespace

QString timeText(const QDateTime& time, const QLocale& locale) {
    return formatted(time, locale, "jmm");
}

QString shortDateText(const QDateTime& time, const QLocale& locale) {
    return upper(formatted(time, locale, "EEEdMMM"), locale);
}

QString longDateText(const QDateTime& time, const QLocale& locale) {
    return upper(formatted(time, locale, "EEEEdMMMM"), locale);
}

QString spokenDateText(const QDateTime& time, const QLocale& locale) {
    return formatted(time, locale, "EEEEdMMMM");
}

// The length may change: a German "ß" becomes "SS".
QString upper(QStringView text, const QLocale& locale) {
    icu::UnicodeString value = toIcu(text);
    value.toUpper(icuLocale(locale));
    return fromIcu(value);
}

QString nowPlayingLine(bool playing, QStringView title, QStringView artist,
                       const QLocale& locale) {
    QString line = playing ? QStringLiteral("\u25B6") : QStringLiteral("\u2759\u2759");
    line += QStringLiteral("  ");
    line += title;
    line += QStringLiteral(" \u00B7 ");
    line += artist;
    return upper(line, locale);
}

} // namespace kelo::DeviceTexts
