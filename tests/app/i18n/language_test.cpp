/*
 * Installs the interface texts for a chosen locale and compares what the view rules and key names
 * then return. Each test calls install(), which sets the default locale, lets installUiLanguage()
 * choose the translators and hands back their owner. The translations last as long as that owner,
 * so a test must keep it in a variable while it compares texts. German locales get German, the
 * other locales tried here fall back to English, and TearDown puts the default locale back for the
 * next test.
 */
#include "app/i18n/language_loader.h"
#include "app/views/rules/setting_values.h"
#include "app/views/rules/spoken_texts.h"
#include "app/views/rules/system_pages.h"
#include "support/event_loop.h"

#include <QKeySequence>
#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace kelo {
namespace {

// Installs the device's texts as a user whose language is `name` would get them; uninstalls
// them again at the end of the test.
class Language : public ::testing::Test {
protected:
    // Owns both translators. Destroying a QTranslator also removes it from the application, so
    // dropping this object is what uninstalls the texts.
    struct Installed {
        std::unique_ptr<QTranslator> texts, qt;
    };

    // The application must exist before translators can be installed on it, and the default locale
    // must be set first because installUiLanguage() takes no argument that names the language.
    Installed install(const char* name) {
        testing::application();
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        const UiLanguage language = installUiLanguage();
        return {std::unique_ptr<QTranslator>(language.texts),
                std::unique_ptr<QTranslator>(language.qt)};
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// A key's name as the menus show it.
QString keyName(QKeySequence key) {
    // NativeText passes key names through the installed translators; PortableText would give the
    // English names in every language.
    return key.toString(QKeySequence::NativeText);
}

TEST_F(Language, GermanUsersGetTheGermanTexts) {
    const auto installed = install("de_DE");
    ASSERT_TRUE(installed.texts);
    EXPECT_EQ(installed.texts->language(), "de");
    // The texts are looked up while this array is being built, so it has to come after install().
    const std::pair<QString, QString> cases[] = {
        {SystemPages::displayName("music"), "musik"},
        {SystemPages::displayName("more"), "mehr"},
        {SystemPages::displayName("settings"), "einstellungen"},
        {SystemPages::displayName("albums artists playlists songs genres"),
         "alben interpreten playlists titel genres"},
        {SystemPages::emptyPageLine(u"radio"), "kein empfang. die antenne ist nur eingebildet."},
        {SystemPages::emptyPageLine(u"Videos"), "keine freunde hier. es ist ein kelo."},
        // Every count in the plural form its number takes.
        {SystemPages::statisticsText(3, 2, 1), "3 titel · 2 interpreten · 1 album"},
        {SystemPages::statisticsText(1, 1, 1), "1 titel · 1 interpret · 1 album"},
        {SystemPages::statisticsText(0, 0, 0), "0 titel · 0 interpreten · 0 alben"},
        {SystemPages::emptyPageLine(u"marketplace"),
         "der kelo-marktplatz hat 2015 geschlossen. deine musik wohnt jetzt in der musik-app."},
        {SettingValues::repeatMode(RepeatMode::off), "aus"},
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

TEST_F(Language, GermanKeyNamesAreQtsOwnWithOursWhereQtLeavesThemEnglish) {
    const auto installed = install("de_DE");
    ASSERT_TRUE(installed.qt) << "Qt's German (qt6-translations-l10n) is not installed";
    const std::pair<QKeySequence, QString> cases[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Right), "Strg+Rechts"},
        {QKeySequence(Qt::ALT | Qt::Key_Left), "Alt+Links"},
        {QKeySequence(Qt::CTRL | Qt::Key_Up), "Strg+Hoch"},
        {QKeySequence(Qt::Key_Space), "Leertaste"},
        {QKeySequence(Qt::Key_Escape), "Esc"},
        {QKeySequence(Qt::Key_Return), "Eingabe"},
        {QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), "Strg+["},
    };
    for (const auto& [key, name] : cases)
        EXPECT_EQ(keyName(key), name);
}

TEST_F(Language, TheRegionDoesNotMatterAndTheFirstLanguageWithTextsWins) {
    for (const char* name : {"de", "de_AT", "de_CH"}) {
        SCOPED_TRACE(name);
        // The owner goes out of scope at the end of each round, so the next locale is tested
        // without the previous one's translators underneath.
        const auto installed = install(name);
        ASSERT_TRUE(installed.texts);
        EXPECT_EQ(SystemPages::displayName("clock"), "uhr");
    }
}

TEST_F(Language, OtherLanguagesGetTheEnglishTextsWithTheirPluralForms) {
    for (const char* name : {"en_US", "C", "ja_JP", "fr_FR"}) {
        SCOPED_TRACE(name);
        const auto installed = install(name);
        // English needs a translator as well, even for locales without texts of their own, because
        // the plural forms come from it: 0 songs, 1 song, 2 songs.
        ASSERT_TRUE(installed.texts);
        EXPECT_EQ(installed.texts->language(), "en");
        EXPECT_EQ(SystemPages::displayName("music"), "music");
        EXPECT_EQ(SystemPages::statisticsText(0, 0, 0), "0 songs · 0 artists · 0 albums");
        EXPECT_EQ(SystemPages::statisticsText(1, 1, 1), "1 song · 1 artist · 1 album");
        EXPECT_EQ(SystemPages::statisticsText(2, 1, 3), "2 songs · 1 artist · 3 albums");
        EXPECT_EQ(SystemPages::unlockHint(), "TAP OR SWIPE UP TO UNLOCK");
        EXPECT_EQ(SpokenTexts::albumTile(u"Paper Comet", u"Tessel"), "Paper Comet by Tessel");
        // Qt's key names stay English, whatever Qt's translation of the language would say.
        EXPECT_EQ(keyName(QKeySequence(Qt::CTRL | Qt::Key_Right)), "Ctrl+Right");
        EXPECT_EQ(keyName(QKeySequence(Qt::Key_Return)), "Return");
    }
}

TEST_F(Language, UninstallingReturnsToTheSourcesTexts) {
    // The result is not kept, so both translators are destroyed at the end of this statement and
    // the lookups below see the untranslated source texts.
    install("de_DE");
    EXPECT_EQ(SystemPages::displayName("music"), "music");
    EXPECT_EQ(keyName(QKeySequence(Qt::Key_Space)), "Space");
}

} // namespace
} // namespace kelo
