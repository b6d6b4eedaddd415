/*
 * Pins the exact wording of the texts spoken for song rows, album tiles, the current track, the
 * clock and the pages. The functions turn plain values into text, so there is no fixture, and each
 * expectation stands on its own.
 */
#include "app/views/rules/spoken_texts.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

TEST(SpokenTexts, SongRowsSayTitleArtistAndTheLengthTheRowShows) {
    struct Case {
        QString title, artist;
        double seconds;
        QString spoken;
    };
    // Seconds are cut, not rounded: 59.9 gives 0:59. From an hour on there is a third field and
    // the minutes are padded: 3725 = 3600 + 2 * 60 + 5 gives 1:02:05. An empty title or artist
    // keeps its comma.
    const Case cases[] = {
        {"Paper Comet", "Tessel", 205, "Paper Comet, Tessel, 3:25"},
        {"Long", "Unknown Artist", 3725, "Long, Unknown Artist, 1:02:05"},
        {"Short", "A", 59.9, "Short, A, 0:59"},
        {"", "", 0, ", , 0:00"},
        // Placeholders in the data stay as they are.
        {"%1 %2", "100%", 1, "%1 %2, 100%, 0:01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpokenTexts::songRow(c.title, c.artist, c.seconds), c.spoken);
}

TEST(SpokenTexts, AlbumTilesAndTheTrack) {
    EXPECT_EQ(SpokenTexts::albumTile(u"Night Drive", u"Tessel"), "Night Drive by Tessel");
    EXPECT_EQ(SpokenTexts::track(true, true, u"Paper Comet", u"Tessel"),
              "now playing: Paper Comet by Tessel");
    EXPECT_EQ(SpokenTexts::track(true, false, u"Paper Comet", u"Tessel"),
              "paused: Paper Comet by Tessel");
    // The first argument rules: when it is false the text is empty, whatever the others hold.
    EXPECT_EQ(SpokenTexts::track(false, true, u"Paper Comet", u"Tessel"), "");
    // Without an artist the word "by" goes too.
    EXPECT_EQ(SpokenTexts::track(true, true, u"01", u""), "now playing: 01");
    EXPECT_EQ(SpokenTexts::track(true, false, u"01", u""), "paused: 01");
    // The name is that of the action a press would take, not of the current state.
    EXPECT_EQ(SpokenTexts::playPause(true), "pause");
    EXPECT_EQ(SpokenTexts::playPause(false), "play");
}

TEST(SpokenTexts, TheClockSaysTimeDateAndWhatPlays) {
    EXPECT_EQ(SpokenTexts::clockAnnouncement(u"8:05 AM", u"Sunday, December 20", u""),
              "8:05 AM, Sunday, December 20.");
    EXPECT_EQ(SpokenTexts::clockAnnouncement(u"08:05", u"Sonntag, 20. Dezember",
                                             u"now playing: Paper Comet by Tessel"),
              "08:05, Sonntag, 20. Dezember. now playing: Paper Comet by Tessel");
}

TEST(SpokenTexts, PagesAreNamedByTheirTitles) {
    const std::pair<Screen, const char*> cases[] = {
        {Screen::home(), "home"},
        {Screen::music(), "music"},
        {Screen::nowPlaying(), "now playing"},
        {Screen::settings(), "settings"},
        {Screen::about(), "about"},
        {Screen::clock(), "clock"},
        {Screen::more(), "more"},
        {Screen::empty(QStringLiteral("radio")), "radio"},
        // The pages with a payload go by the controller's title.
        {Screen::artist(QStringLiteral("Tessel")), "the title"},
        {Screen::album(AlbumKey("Night Drive", "Tessel")), "the title"},
        {Screen::playlist(QStringLiteral("0123456789ABCDEF")), "the title"},
    };
    // Every page is offered the same title, so a page with a fixed name that took it would fail
    // here. The empty page goes by the text it was made with.
    for (const auto& [screen, name] : cases)
        EXPECT_EQ(SpokenTexts::pageName(screen, QStringLiteral("the title")), name) << name;
}

} // namespace
} // namespace kelo
