/*
 * Compares clock, date and now-playing texts with the exact strings expected for several locales.
 * The clock and date tests share a fixture that sets the process's time zone; the now-playing test
 * depends on no time and does without it. The two suites need different names because GoogleTest
 * does not allow TEST and TEST_F under one suite name.
 */
#include "app/views/rules/device_texts.h"

#include <QTimeZone>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <unicode/timezone.h>

namespace kelo {
namespace {

// The texts are formatted in the host's time zone, fixed here so that the instants below read
// the same on every machine.
class DeviceTexts_ : public ::testing::Test {
protected:
    // Runs once, before the suite's first test. The order matters: the variable is set, tzset
    // makes the C library read it, and only then can ICU detect the zone. ICU keeps its default
    // zone once it has one, so it is replaced explicitly; adoptDefault takes ownership of the new
    // object.
    static void SetUpTestSuite() {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    }
};

// 2024-03-05 14:07 UTC is 15:07 on a Tuesday in Berlin; 2024-07-01 22:30 UTC is 00:30 on
// Tuesday 2 July (summer time).
const QDateTime winter(QDate(2024, 3, 5), QTime(14, 7), QTimeZone::utc());
// Its UTC date is 1 July but its local date is 2 July, so a date taken without converting to local
// time would fail.
const QDateTime summerNight(QDate(2024, 7, 1), QTime(22, 30), QTimeZone::utc());

// The narrow no-break space before AM and PM. It looks like an ordinary space but does not compare
// equal to one.
const QString nnbsp(QChar(0x202F));

TEST_F(DeviceTexts_, TimeAndDatesFollowTheLocale) {
    struct Case {
        const char* locale;
        QDateTime time;
        QString clock;
        QString shortDate;
        QString longDate;
    };
    const Case cases[] = {
        {"en_US", winter, "3:07" + nnbsp + "PM", "TUE, MAR 5", "TUESDAY, MARCH 5"},
        {"en_US", summerNight, "12:30" + nnbsp + "AM", "TUE, JUL 2", "TUESDAY, JULY 2"},
        {"de_DE", winter, "15:07", QString::fromUtf8("DI., 5. MÄRZ"),
         QString::fromUtf8("DIENSTAG, 5. MÄRZ")},
        {"de_DE", summerNight, "00:30", "DI., 2. JULI", "DIENSTAG, 2. JULI"},
        {"ja_JP", winter, "15:07", QString::fromUtf8("3月5日(火)"),
         QString::fromUtf8("3月5日火曜日")},
        {"ja_JP", summerNight, "0:30", QString::fromUtf8("7月2日(火)"),
         QString::fromUtf8("7月2日火曜日")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.locale << ' ' << c.time.toString(Qt::ISODate).toStdString());
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(DeviceTexts::timeText(c.time, locale), c.clock);
        EXPECT_EQ(DeviceTexts::shortDateText(c.time, locale), c.shortDate);
        EXPECT_EQ(DeviceTexts::longDateText(c.time, locale), c.longDate);
    }
}

TEST_F(DeviceTexts_, TheCLocaleReadsAsEnglish) {
    EXPECT_EQ(DeviceTexts::shortDateText(winter, QLocale::c()), "TUE, MAR 5");
}

TEST(DeviceTexts, NowPlayingLineShowsTheStateThenTitleAndArtistInUpperCase) {
    struct Case {
        const char* name;
        bool playing;
        QString title;
        QString artist;
        const char* locale;
        QString line;
    };
    // With both fields empty the two spaces after the mark meet the one before the dot, hence
    // three in a row. In the Turkish case ß grows into SS and i becomes the dotted İ, so neither a
    // letter-by-letter nor a locale-blind conversion would pass.
    const Case cases[] = {
        {"playing", true, "Paper Comet", "Tessel", "en_US",
         QString::fromUtf8("▶  PAPER COMET · TESSEL")},
        {"paused", false, "Paper Comet", "Tessel", "en_US",
         QString::fromUtf8("❙❙  PAPER COMET · TESSEL")},
        {"empty fields stay as they are", true, "", "", "en_US", QString::fromUtf8("▶   · ")},
        {"by the locale's rules", false, "Straße", "istanbul", "tr_TR",
         QString::fromUtf8("❙❙  STRASSE · İSTANBUL")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceTexts::nowPlayingLine(c.playing, c.title, c.artist,
                                              QLocale(QString::fromLatin1(c.locale))),
                  c.line);
    }
}

} // namespace
} // namespace kelo
