/*
 * The fixed texts and destinations of the home, more, placeholder and about pages are compared
 * with literal tables, including what unknown names fall back to. These tests need no set-up,
 * except for the statistics text: its plural forms come from a translation, so its fixture
 * installs the interface language first and holds the translators while the test runs.
 */
#include "app/i18n/language_loader.h"
#include "app/views/rules/system_pages.h"

#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace kelo {
namespace {

TEST(SystemPages, HomeItemsInMenuOrder) {
    struct Item {
        QString title;
        QString sub;
        Screen go;
    };
    const Item expected[] = {
        {"music", "albums artists playlists songs genres", Screen::music()},
        {"videos", "all", Screen::empty("videos")},
        {"pictures", "by date by folder", Screen::empty("pictures")},
        {"radio", "", Screen::empty("radio")},
        {"marketplace", "", Screen::empty("marketplace")},
        {"social", "", Screen::empty("social")},
        {"more", "", Screen::more()},
    };
    const auto& items = SystemPages::homeItems();
    // This has to stop the test on a mismatch, since the loop below runs to items.size() and would
    // read past the end of expected if the menu were longer.
    ASSERT_EQ(items.size(), std::size(expected));
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].title.toStdString());
        EXPECT_EQ(items[i].title, expected[i].title);
        EXPECT_EQ(items[i].sub, expected[i].sub);
        EXPECT_EQ(items[i].go, expected[i].go);
    }
}

TEST(SystemPages, PlaceholderLinesCompareTheNameExactly) {
    const QString other = "no friends here. it's a kelo.";
    // "social" gets the same line as an unknown name. A different case or a trailing space is
    // enough to miss a known page and fall through to that line.
    const std::pair<QString, QString> cases[] = {
        {"videos", "this kelo has no videos. it only plays what's in your music app."},
        {"pictures", "no pictures on this kelo."},
        {"radio", "no signal. the antenna is imaginary."},
        {"marketplace",
         "the kelo marketplace closed in 2015. your music lives in the music app now."},
        {"social", other},
        {"Videos", other},
        {"videos ", other},
        {"RADIO", other},
        {"", other},
        {"anything", other},
    };
    for (const auto& [what, line] : cases)
        EXPECT_EQ(SystemPages::emptyPageLine(what), line) << what.toStdString();
}

TEST(SystemPages, MorePageNamesAndWhereTheyLead) {
    EXPECT_EQ(SystemPages::moreNames(), (QStringList{"settings", "clock", "about"}));
    // A name that is not matched exactly leads to the about page, as "Settings" and the empty name
    // show.
    const std::pair<QString, Screen> cases[] = {
        {"settings", Screen::settings()}, {"clock", Screen::clock()}, {"about", Screen::about()},
        {"Settings", Screen::about()},    {"", Screen::about()},
    };
    for (const auto& [name, screen] : cases)
        EXPECT_EQ(SystemPages::moreDestination(name), screen) << name.toStdString();
}

// The about page names the player the device drives.
TEST(SystemPages, AboutLineNamesThePlayer) {
    // Only "kelo" is given a display name, "Kelo Music". Another player's name goes into the
    // sentence as it is, instance suffix included.
    const std::pair<QString, QString> cases[] = {
        {"kelo", "A tribute to the 2009 Kelo HD. It plays whatever Kelo Music plays, and reads "
                 "your library to browse it."},
        {"mpv", "A tribute to the 2009 Kelo HD. It plays whatever mpv plays, and reads your "
                "library to browse it."},
        {"vlc.instance42", "A tribute to the 2009 Kelo HD. It plays whatever vlc.instance42 plays, "
                           "and reads your library to browse it."},
    };
    for (const auto& [player, line] : cases)
        EXPECT_EQ(SystemPages::aboutLine(player), line);
}

// The English texts with their plural forms, as every run of the device has them.
class SystemPagesInEnglish : public ::testing::Test {
protected:
    // The default locale is set first, so that the language is installed under the C locale
    // whatever the machine uses. The fixture then takes ownership of both raw pointers. Without
    // the texts no plural form could be right, so their absence ends the test here, while a null
    // Qt translator is accepted.
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        const UiLanguage language = installUiLanguage();
        texts.reset(language.texts);
        qt.reset(language.qt);
        ASSERT_TRUE(texts);
    }

    // Destroying a QTranslator also removes it from the application, so the language does not
    // outlast the test.
    std::unique_ptr<QTranslator> texts, qt;
};

TEST_F(SystemPagesInEnglish, StatisticsTextCountsInPlainDecimalsWithTheirPluralForms) {
    struct Case {
        qint64 songs, artists, albums;
        QString text;
    };
    // The counts are written without group separators, and the large ones check that nothing is
    // cut to 32 bits: 2147483647 is the largest int and 2147483648 the first value past it.
    const Case cases[] = {
        {0, 0, 0, QString::fromUtf8("0 songs · 0 artists · 0 albums")},
        {1, 2, 3, QString::fromUtf8("1 song · 2 artists · 3 albums")},
        {2, 1, 1, QString::fromUtf8("2 songs · 1 artist · 1 album")},
        {1234567, 10000, 5000000000,
         QString::fromUtf8("1234567 songs · 10000 artists · 5000000000 albums")},
        // Past an int the plural form still follows the count: ending in 1 is not one.
        {4000000001, 2147483647, 2147483648,
         QString::fromUtf8("4000000001 songs · 2147483647 artists · 2147483648 albums")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemPages::statisticsText(c.songs, c.artists, c.albums), c.text);
}

} // namespace
} // namespace kelo
