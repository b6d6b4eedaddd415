#include "app/i18n/language_loader.h"
#include "app/views/rules/spoken_texts.h"
#include "app/views/rules/system_pages.h"
#include "support/event_loop.h"

#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace kelo {
namespace {

// Installs the device's texts as a user whose language is `name` would get them.
class Language : public ::testing::Test {
protected:
    std::unique_ptr<QTranslator> install(const char* name) {
        testing::application();
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        return std::unique_ptr<QTranslator>(installUiLanguage());
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(Language, GermanUsersGetTheGermanTexts) {
    const auto translator = install("de_DE");
    ASSERT_TRUE(translator);
    const std::pair<QString, QString> cases[] = {
        {SystemPages::displayName("music"), "musik"},
        {SystemPages::displayName("more"), "mehr"},
        {SystemPages::displayName("settings"), "einstellungen"},
        {SystemPages::displayName("albums artists playlists songs genres"),
         "alben interpreten playlists titel genres"},
        {SystemPages::emptyPageLine(u"radio"), "kein empfang. die antenne ist nur eingebildet."},
        {SystemPages::emptyPageLine(u"Videos"), "keine freunde hier. es ist ein kelo."},
        {SystemPages::statisticsText(3, 2, 1), "3 titel · 2 interpreten · 1 alben"},
        // Upper-cased after translation, by German rules.
        {SystemPages::unlockHint(), "TIPPEN ODER HOCHWISCHEN ZUM ENTSPERREN"},
        {SpokenTexts::albumTile(u"Grün", u"Tessel"), "Grün von Tessel"},
        {SpokenTexts::playPause(true), "pause"},
        {SpokenTexts::playPause(false), "abspielen"},
        // A name without a translation stays as it is.
        {SystemPages::displayName("Videos"), "Videos"},
    };
    for (const auto& [shown, expected] : cases)
        EXPECT_EQ(shown, expected);
}

TEST_F(Language, TheRegionDoesNotMatterAndTheFirstLanguageWithTextsWins) {
    for (const char* name : {"de", "de_AT", "de_CH"}) {
        SCOPED_TRACE(name);
        const auto translator = install(name);
        ASSERT_TRUE(translator);
        EXPECT_EQ(SystemPages::displayName("clock"), "uhr");
    }
}

TEST_F(Language, OtherLanguagesKeepTheEnglishTexts) {
    for (const char* name : {"en_US", "C", "ja_JP", "fr_FR"}) {
        SCOPED_TRACE(name);
        const auto translator = install(name);
        EXPECT_FALSE(translator);
        EXPECT_EQ(SystemPages::displayName("music"), "music");
        EXPECT_EQ(SystemPages::statisticsText(0, 0, 0), "0 songs · 0 artists · 0 albums");
        EXPECT_EQ(SystemPages::unlockHint(), "TAP OR SWIPE UP TO UNLOCK");
        EXPECT_EQ(SpokenTexts::albumTile(u"Paper Comet", u"Tessel"), "Paper Comet by Tessel");
    }
}

TEST_F(Language, UninstallingReturnsToEnglish) {
    install("de_DE").reset();
    EXPECT_EQ(SystemPages::displayName("music"), "music");
}

} // namespace
} // namespace kelo
