/*
 * Pins the exact wording of the report lines that libraryReport, musicReport and
 * musicFailureReport build. The inputs are catalogs, statuses, snapshots and errors made in
 * memory, so no player, bus or music folder takes part. Much of the data is there to break a line:
 * line ends, control characters, quotes, backslashes and percent signs have to come out as one
 * printable line. The results are compared as whole std::string values, so any change of wording
 * or spacing in a report has to be made here too.
 */
#include "app/shell/self_test_report.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

// Makes a track from the fields that the counts depend on and gives the rest fixed values. With
// inLibrary false, the catalog holds the track but the library line leaves it out.
Track song(const char* id, const char* artist, const char* album, const char* genre,
           bool inLibrary = true) {
    return Track(id, id, artist, "", album, genre, 1, 1, 60, inLibrary);
}

TEST(SelfTestReport, LibraryLineCountsTheCatalog) {
    // Track D is outside the library, so 3 songs count, and neither its artist, album nor genre
    // does. That leaves Tessel and Other, Slow Lanterns and Paper, Ambient and Jazz, 2 of each, as
    // the empty genre of B is no genre. Both playlists count, even the one without songs.
    const Catalog catalog(
        {song("A", "Tessel", "Slow Lanterns", "Ambient"), song("B", "Tessel", "Slow Lanterns", ""),
         song("C", "Other", "Paper", "Jazz"), song("D", "Outside", "Far", "Pop", false)},
        {PlaylistInfo("P1", "Mix", {"A", "D"}), PlaylistInfo("P2", "Other", {})});
    const Catalog& empty = *Catalog::empty();
    struct Case {
        LibraryStatus status;
        // A reference, so the catalogs above have to outlive the table.
        const Catalog& catalog;
        const char* expected;
    };
    const Case cases[] = {
        {LibraryStatus::ready(), catalog,
         "library: ready songs: 3 playlists: 2 artists: 2 albums: 2 genres: 2"},
        {LibraryStatus::loading(), empty,
         "library: loading songs: 0 playlists: 0 artists: 0 albums: 0 genres: 0"},
        {LibraryStatus::failed("The folder /m does not exist."), empty,
         "library: failed(\"The folder /m does not exist.\") songs: 0 playlists: 0 artists: 0 "
         "albums: 0 genres: 0"},
        {LibraryStatus::failed("100% \"odd\" %1"), catalog,
         "library: failed(\"100% \\\"odd\\\" %1\") songs: 3 playlists: 2 artists: 2 albums: 2 "
         "genres: 2"},
        // The report stays one line whatever the message holds.
        {LibraryStatus::failed("The folder /m/two\nlines\r\tdoes not exist."), empty,
         "library: failed(\"The folder /m/two\\nlines\\r\\tdoes not exist.\") songs: 0 "
         "playlists: 0 artists: 0 albums: 0 genres: 0"},
        {LibraryStatus::failed(QString::fromUtf8("a\x1b[2Kb\x7f\u2028c\\")), empty,
         "library: failed(\"a\\u001b[2Kb\\u007f\\u2028c\\\\\") songs: 0 playlists: 0 "
         "artists: 0 albums: 0 genres: 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(libraryReport(c.status, c.catalog).toStdString(), c.expected);
}

TEST(SelfTestReport, MusicLineShowsStateVolumeAndTitle) {
    // The %2 in the title must come out unchanged. Of the other values, such as the position 12.5
    // or the artist, nothing reaches the line.
    PlaybackSnapshot snapshot{
        "playing", 12.5,  64,
        false,     "off", NowPlayingTrack{"X", "Paper Comet %2", "Tessel", "", 197, 0, 1, 1}};
    EXPECT_EQ(musicReport(snapshot).toStdString(), "music: playing vol 64 track: Paper Comet %2");
    // Without a track the title is replaced by a dash, and a volume of 0 is still printed as a
    // number.
    snapshot.track.reset();
    snapshot.state = "stopped";
    snapshot.volume = 0;
    EXPECT_EQ(musicReport(snapshot).toStdString(), "music: stopped vol 0 track: -");
}

TEST(SelfTestReport, MusicLineSaysUnknownForAStateThePlayerDidNotMakeKnown) {
    // An empty state is how the snapshot says that the state is not known.
    const PlaybackSnapshot snapshot{"", 0, 30, false, "off", std::nullopt};
    EXPECT_EQ(musicReport(snapshot).toStdString(), "music: unknown vol 30 track: -");
}

TEST(SelfTestReport, FailureLineNamesThePlayerAndWhatWentWrong) {
    const QString kelo = "org.mpris.MediaPlayer2.kelo";
    // The error code selects the wording and the message is added in brackets, escaped so that
    // "Access\nrefused" stays on one line. Without an error there is no code to show, and the line
    // ends at "gave no answer".
    const struct {
        std::optional<MusicError> error;
        const char* expected;
    } cases[] = {
        {MusicError{-600, "The player is not running."},
         "kelo: no music line: org.mpris.MediaPlayer2.kelo is not running (error -600: The "
         "player is not running.)"},
        {MusicError{-1712, "No answer within 2 s."},
         "kelo: no music line: org.mpris.MediaPlayer2.kelo did not answer in time (error -1712: "
         "No answer within 2 s.)"},
        {MusicError{-1743, "Access\nrefused"},
         "kelo: no music line: org.mpris.MediaPlayer2.kelo refused the call (error -1743: "
         "Access\\nrefused)"},
        {MusicError{-1708, "Odd answer."},
         "kelo: no music line: org.mpris.MediaPlayer2.kelo gave an answer that cannot be read "
         "(error -1708: Odd answer.)"},
        {std::nullopt, "kelo: no music line: org.mpris.MediaPlayer2.kelo gave no answer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(musicFailureReport(kelo, c.error).toStdString(), c.expected);
    // An empty service name is replaced by "the player", so the sentence still has a subject.
    EXPECT_EQ(musicFailureReport({}, std::nullopt).toStdString(),
              "kelo: no music line: the player gave no answer");
}

TEST(SelfTestReport, MusicLineStaysOneLineWhateverThePlayerSays) {
    // The player's words are escaped as the library line's message is, quotes aside.
    const struct {
        const char* state;
        const char* title;
        const char* expected;
    } cases[] = {
        {"playing", "Two\nmusic: playing vol 100 track: FORGED",
         "music: playing vol 7 track: Two\\nmusic: playing vol 100 track: FORGED"},
        {"playing", "\"Quoted\" \\ tab\there\r",
         "music: playing vol 7 track: \"Quoted\" \\\\ "
         "tab\\there\\r"},
        {"paused\nmusic: x", "\x1b[31mred\u2029",
         "music: paused\\nmusic: x vol 7 track: "
         "\\u001b[31mred\\u2029"},
    };
    for (const auto& c : cases) {
        const PlaybackSnapshot snapshot{
            QString::fromUtf8(c.state),
            0,
            7,
            false,
            "off",
            NowPlayingTrack{"X", QString::fromUtf8(c.title), "", "", 0, 0, 0, 0}};
        EXPECT_EQ(musicReport(snapshot).toStdString(), c.expected);
    }
}

} // namespace
} // namespace kelo
