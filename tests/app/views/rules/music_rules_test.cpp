/*
 * These tests run the MusicRules functions on fixed inputs and compare the results with literal
 * tables. Most of them share the small catalogue that catalog() builds, so the expected ids and
 * names follow from its titles, track numbers, genres and playlist entries, and a change there
 * shifts several tables at once. The tap tests chain two functions: pageTracks() gives the songs
 * of a screen, and songTap() turns a row of that list into a play request. The slider and strip
 * tests need no catalogue and check plain arithmetic, mostly at the edges of its ranges.
 */
#include "app/views/rules/music_rules.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace kelo {
namespace {

using MusicRules::HubBody;

Track song(const char* id, const char* title, const char* artist, const char* album,
           const char* genre, int number, bool inLibrary = true) {
    return Track(id, title, artist, "", album, genre, number, 1, 60, inLibrary);
}

// Songs A..E of two albums and two genres, a video "V" that only playlists list, and playlists:
// "Trip" (A, V, B), two named "Mix" (C; A, A) and "Empty".
std::shared_ptr<const Catalog> catalog() {
    // The songs stand in neither title order nor album order: by title they run E, B, D, C, A, and
    // on Alpha B is number 1 while A is number 2. A result that merely kept this order would fail
    // the tests below.
    std::vector<Track> tracks{
        song("A", "Echo", "Orvo", "Alpha", "Rock", 2),
        song("B", "Bravo", "Orvo", "Alpha", "Rock", 1),
        song("C", "Delta", "Orvo", "Beta", "Jazz", 1),
        song("D", "Charlie", "Lanterns", "Gamma", "", 1),
        song("E", "Alpha", "Orvo", "Beta", "Jazz", 2),
    };
    // "V" has no track above, so a page cannot list it, yet a playlist request still carries it.
    // P2 must stay before P3, because the lookup of "Mix" by name expects the earlier one.
    std::vector<PlaylistInfo> playlists{
        PlaylistInfo("P1", "Trip", {"A", "V", "B"}),
        PlaylistInfo("P2", "Mix", {"C"}),
        PlaylistInfo("P3", "Mix", {"A", "A"}),
        PlaylistInfo("P4", "Empty", {}),
    };
    return std::make_shared<const Catalog>(std::move(tracks), std::move(playlists));
}

QList<QString> ids(std::initializer_list<const char*> list) {
    QList<QString> out;
    for (const char* id : list)
        out << QString::fromUtf8(id);
    return out;
}

TEST(MusicRules, HubContentFollowsTheStatusWhicheverPivot) {
    const QString loading = QStringLiteral("loading your music…");
    const QString failed = QStringLiteral("can't read your music library");
    struct Case {
        LibraryStatus status;
        MusicTab tab;
        MusicRules::HubContent content;
    };
    // Only a ready status lets the tab choose the body, and then the text is empty. Loading and
    // failed give a status line on whichever tab, and the reason given to failed(), even an empty
    // one, does not reach that line.
    const Case cases[] = {
        {LibraryStatus::ready(), MusicTab::albums, {HubBody::albumGrid, {}}},
        {LibraryStatus::ready(), MusicTab::artists, {HubBody::nameList, {}}},
        {LibraryStatus::ready(), MusicTab::playlists, {HubBody::nameList, {}}},
        {LibraryStatus::ready(), MusicTab::songs, {HubBody::songList, {}}},
        {LibraryStatus::ready(), MusicTab::genres, {HubBody::nameList, {}}},
        {LibraryStatus::loading(), MusicTab::albums, {HubBody::statusLine, loading}},
        {LibraryStatus::loading(), MusicTab::songs, {HubBody::statusLine, loading}},
        {LibraryStatus::loading(), MusicTab::genres, {HubBody::statusLine, loading}},
        {LibraryStatus::failed("no folder"), MusicTab::albums, {HubBody::statusLine, failed}},
        {LibraryStatus::failed("no folder"), MusicTab::playlists, {HubBody::statusLine, failed}},
        {LibraryStatus::failed(""), MusicTab::songs, {HubBody::statusLine, failed}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MusicRules::hubContent(c.status, c.tab), c.content)
            << rawValue(c.tab).toStdString() << " " << int(c.status.kind());
}

TEST(MusicRules, PivotNamesListTheCatalogsNamesInItsOrder) {
    const auto c = catalog();
    using Names = std::vector<std::string>;
    // Orvo has four songs but is listed once, and sorts after Lanterns although his songs come
    // first in the catalogue.
    EXPECT_EQ(MusicRules::pivotNames(*c, MusicTab::artists), (Names{"Lanterns", "Orvo"}));
    // Song D has an empty genre, which adds no name to the list.
    EXPECT_EQ(MusicRules::pivotNames(*c, MusicTab::genres), (Names{"Jazz", "Rock"}));
    // Equal playlist names are not merged as artists are: each playlist keeps its own line, so
    // "Mix" appears twice.
    EXPECT_EQ(MusicRules::pivotNames(*c, MusicTab::playlists),
              (Names{"Empty", "Mix", "Mix", "Trip"}));
    // Albums and songs have no names to list, in keeping with hubContent(), which shows them as a
    // grid and a song list.
    EXPECT_EQ(MusicRules::pivotNames(*c, MusicTab::albums), Names{});
    EXPECT_EQ(MusicRules::pivotNames(*c, MusicTab::songs), Names{});
    EXPECT_EQ(MusicRules::pivotNames(*Catalog::empty(), MusicTab::artists), Names{});
}

TEST(MusicRules, PlaylistByNameIsTheFirstWithThatName) {
    const auto c = catalog();
    EXPECT_EQ(MusicRules::playlistNamed(*c, "Mix"), std::optional<std::string>("P2"));
    EXPECT_EQ(MusicRules::playlistNamed(*c, "Trip"), std::optional<std::string>("P1"));
    // The match is case-sensitive, and a miss gives no value rather than a nearest name.
    EXPECT_EQ(MusicRules::playlistNamed(*c, "mix"), std::nullopt);
    EXPECT_EQ(MusicRules::playlistNamed(*c, "Gone"), std::nullopt);
    EXPECT_EQ(MusicRules::playlistNamed(*Catalog::empty(), "Mix"), std::nullopt);
}

TEST(MusicRules, EachTapSendsThePagesRequest) {
    const auto c = catalog();
    const Screen alpha = Screen::album(AlbumKey("Orvo", "Alpha"));
    struct Case {
        const char* where;
        Screen page;
        // Zero-based index into the songs that pageTracks() lists, which is not the same as an
        // index into a playlist's entries.
        qsizetype row;
        PlayRequest request;
    };
    // A queue request keeps the zero-based row, while a playlist request counts entries from 1.
    // The artist page goes album by album, in track order within each: B, A from Alpha, then C, E
    // from Beta, so row 2 is C. The genre page goes by title instead, so "Alpha" (E) precedes
    // "Delta" (C). On "Trip" the page lists A and B, and row 1 is B, which is entry 3 of A, V, B.
    const Case cases[] = {
        // The songs pivot: every library song in title order.
        {"songs pivot", Screen::music(), 0, PlayRequest::queue(ids({"E", "B", "D", "C", "A"}), 0)},
        {"songs pivot", Screen::music(), 3, PlayRequest::queue(ids({"E", "B", "D", "C", "A"}), 3)},
        {"album", alpha, 1, PlayRequest::queue(ids({"B", "A"}), 1)},
        {"artist", Screen::artist("Orvo"), 2, PlayRequest::queue(ids({"B", "A", "C", "E"}), 2)},
        {"genre", Screen::genre("Jazz"), 0, PlayRequest::queue(ids({"E", "C"}), 0)},
        // The video before B makes B the third entry.
        {"playlist after a non-song", Screen::playlist("P1"), 1,
         PlayRequest::playlist("P1", 3, ids({"A", "V", "B"}))},
        {"playlist first", Screen::playlist("P1"), 0,
         PlayRequest::playlist("P1", 1, ids({"A", "V", "B"}))},
        // A song listed twice starts at its first entry.
        {"playlist twice", Screen::playlist("P3"), 1, PlayRequest::playlist("P3", 1, ids({"A", "A"}))},
        {"second Mix by id", Screen::playlist("P2"), 0, PlayRequest::playlist("P2", 1, ids({"C"}))},
    };
    for (const Case& k : cases) {
        // The row only has meaning in the list of the same page, so the list is made afresh for
        // each case and handed on to songTap().
        const TrackList tracks = MusicRules::pageTracks(*c, k.page);
        EXPECT_EQ(MusicRules::songTap(*c, k.page, tracks, k.row), k.request) << k.where;
    }
}

TEST(MusicRules, APlaylistTheCatalogLacksPlaysTheListedSongsAsAQueue) {
    const auto c = catalog();
    // The list is E, C, of which P2 holds only C. Tapping row 0 (E) on P2 therefore finds no entry
    // and falls back to row 0 + 1 = 1.
    const TrackList listed = MusicRules::pageTracks(*c, Screen::genre("Jazz"));
    EXPECT_EQ(MusicRules::songTap(*c, Screen::playlist("GONE"), listed, 1),
              PlayRequest::queue(ids({"E", "C"}), 1));
    // A listed song the playlist does not hold starts at its place in the list.
    EXPECT_EQ(MusicRules::songTap(*c, Screen::playlist("P2"), listed, 0),
              PlayRequest::playlist("P2", 1, ids({"C"})));
    // An unknown playlist, an empty one, an unknown album and a screen without songs all give an
    // empty list, not an error.
    EXPECT_EQ(MusicRules::pageTracks(*c, Screen::playlist("GONE")).size(), 0u);
    EXPECT_EQ(MusicRules::pageTracks(*c, Screen::playlist("P4")).size(), 0u);
    EXPECT_EQ(MusicRules::pageTracks(*c, Screen::album(AlbumKey("Orvo", "Gone"))).size(), 0u);
    EXPECT_EQ(MusicRules::pageTracks(*c, Screen::settings()).size(), 0u);
}

TEST(MusicRules, SliderArithmetic) {
    struct Seek {
        double fraction, duration, position, delta;
    };
    // The result is a relative move, fraction × duration − position: 0.5 × 200 − 30 = 70, and a
    // target behind the position is negative.
    const Seek seeks[] = {
        {0.5, 200, 30, 70}, {0, 200, 30, -30}, {1, 200, 200, 0}, {0.25, 0, 0, 0}, {0.5, 100, 80, -30},
    };
    for (const Seek& s : seeks)
        EXPECT_DOUBLE_EQ(MusicRules::seekDelta(s.fraction, s.duration, s.position), s.delta)
            << s.fraction << " of " << s.duration;

    struct Volume {
        double fraction;
        int volume, delta;
    };
    // The fraction is held to 0..1, scaled to 0..100 and rounded with halves going up, then the
    // present volume is subtracted. So 0.125 gives 12.5, hence 13, and 1.7 counts as 1, giving 100
    // − 90 = 10. NaN leaves the volume alone.
    const Volume volumes[] = {
        {0.75, 50, 25},  {0.125, 0, 13}, {0.005, 0, 1},  {0.004, 0, 0}, {0.744, 0, 74},
        {0.5, 50, 0},    {0, 40, -40},   {1, 100, 0},    {1, 0, 100},   {-0.2, 10, -10},
        {1.7, 90, 10},   {std::numeric_limits<double>::quiet_NaN(), 30, 0},
    };
    for (const Volume& v : volumes)
        EXPECT_EQ(MusicRules::volumeDelta(v.fraction, v.volume), v.delta)
            << v.fraction << " at " << v.volume;

    EXPECT_DOUBLE_EQ(MusicRules::progressFraction(50, 200), 0.25);
    // A zero or negative duration gives 0 instead of a division.
    EXPECT_DOUBLE_EQ(MusicRules::progressFraction(50, 0), 0);
    EXPECT_DOUBLE_EQ(MusicRules::progressFraction(0, -3), 0);
}

TEST(MusicRules, TheStripBringsALabelToItsLeadingEdgeAsFarAsTheRowReaches) {
    struct Case {
        double labelX, rowWidth, stripWidth, offset;
    };
    // The offset is the label's x, held between 0 and rowWidth − stripWidth. For a row of 500 in a
    // strip of 272 the limit is 228, so the label at 400 stops there, and a row of 200 does not
    // scroll at all.
    const Case cases[] = {
        {16, 500, 272, 16}, {120, 500, 272, 120}, {400, 500, 272, 228},
        {16, 200, 272, 0},  {0, 500, 272, 0},     {-5, 500, 272, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MusicRules::stripOffset(c.labelX, c.rowWidth, c.stripWidth), c.offset)
            << c.labelX;
}

} // namespace
} // namespace kelo
