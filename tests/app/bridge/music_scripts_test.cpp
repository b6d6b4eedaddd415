/*
 * Pins the exact text of the scripts that the music_scripts functions build, and the order that
 * MusicBridge::queueOrder gives. The body functions make the commands and tellSource() puts the
 * tell block around them; the tests take the two steps separately. Nothing is compiled or run, so
 * no player, bridge object or event loop is involved. The comparisons are by character, so a
 * changed space or line break in a script has to be changed here too.
 */
#include "app/bridge/music_bridge.h"
#include "app/bridge/music_scripts.h"
#include "qt_print.h"

#include <gtest/gtest.h>
#include <limits>

namespace kelo {
namespace {

using namespace music_scripts;

// The body is inserted as it stands: an empty one leaves an empty line, and one with two lines
// makes four in all.
TEST(MusicScripts, TellFramesTheBodyInThreeLines) {
    EXPECT_EQ(tellSource("playpause"), "tell application \"Music\"\nplaypause\nend tell");
    EXPECT_EQ(tellSource(""), "tell application \"Music\"\n\nend tell");
    EXPECT_EQ(tellSource("a\nb"), "tell application \"Music\"\na\nb\nend tell");
}

TEST(MusicScripts, QueriesAreExact) {
    EXPECT_EQ(artworkQuery(),
              "tell application \"Music\" to get raw data of artwork 1 of current track");
    EXPECT_EQ(probe(), "tell application \"Music\" to get player state");

    const QStringList lines = stateQuery().split('\n');
    ASSERT_EQ(lines.size(), 35);
    EXPECT_FALSE(stateQuery().endsWith('\n'));
    const QString empties = R"("", "", "", 0, "", 0, 0, 0})";
    const QString head = "{stateText, positionCs, volumeValue, shuffleText, repeatText, ";
    const std::vector<std::pair<int, QString>> expected = {
        {1, R"(tell application "Music")"},
        {2, " set stateText to player state as text"},
        {3, " set volumeValue to sound volume"},
        {4, " set shuffleText to shuffle enabled as text"},
        {5, " set repeatText to song repeat as text"},
        {6, " set positionCs to 0"},
        {7, " try"},
        {8, "  set positionCs to round ((player position) * 100)"},
        {9, " end try"},
        {10, R"( if stateText is "stopped" then return )" + head + empties},
        {11, " try"},
        {12, "  set currentItem to current track"},
        {13, "  set itemName to name of currentItem"},
        {14, "  set itemArtist to artist of currentItem"},
        {15, "  set itemAlbum to album of currentItem"},
        {16, "  set itemDurationCs to 0"},
        {17, "  try"},
        {18, "   set itemDurationCs to round ((duration of currentItem) * 100)"},
        {19, "  end try"},
        {20, "  set itemID to persistent ID of currentItem"},
        {21, "  set itemRating to 0"},
        {22, "  try"},
        {23, "   set itemRating to rating of currentItem"},
        {24, "  end try"},
        {25, "  set itemIndex to 0"},
        {26, "  set itemCount to 0"},
        {27, "  try"},
        {28, "   set itemIndex to index of currentItem"},
        {29, "   set itemCount to count of tracks of current playlist"},
        {30, "  end try"},
        {31, "  return " + head +
                 "itemName, itemArtist, itemAlbum, itemDurationCs, itemID, itemRating, "
                 "itemIndex, itemCount}"},
        {32, " on error"},
        {33, "  return " + head + empties},
        {34, " end try"},
        {35, "end tell"},
    };
    for (const auto& [number, text] : expected)
        EXPECT_EQ(lines.at(number - 1), text) << "line " << number;
}

TEST(MusicScripts, SettingBodies) {
    // Seconds are rounded to whole thousandths and the script does the division: 12.3456 becomes
    // 12345.6 and then 12346, and -0.0025 becomes -2.5 and then -3. Negative positions are not
    // raised to 0, unlike volumes.
    const std::vector<std::pair<double, QString>> positions = {
        {0.75, "set player position to (750 / 1000)"},
        {0, "set player position to (0 / 1000)"},
        {12.3456, "set player position to (12346 / 1000)"},
        {0.0005, "set player position to (1 / 1000)"}, // halves away from zero
        {1.0004, "set player position to (1000 / 1000)"},
        {3600, "set player position to (3600000 / 1000)"},
        {-0.0025, "set player position to (-3 / 1000)"},
    };
    for (const auto& [seconds, body] : positions)
        EXPECT_EQ(setPositionBody(seconds), body) << seconds;

    // Levels are held to 0 to 100. The smallest 64-bit value checks that the limit is applied
    // before any narrowing, which could turn it into some other level.
    const std::vector<std::pair<qint64, QString>> volumes = {
        {50, "set sound volume to 50"},
        {0, "set sound volume to 0"},
        {100, "set sound volume to 100"},
        {150, "set sound volume to 100"},
        {-5, "set sound volume to 0"},
        {std::numeric_limits<qint64>::min(), "set sound volume to 0"},
    };
    for (const auto& [level, body] : volumes)
        EXPECT_EQ(setVolumeBody(level), body) << level;

    EXPECT_EQ(setShuffleBody(true), "set shuffle enabled to true");
    EXPECT_EQ(setShuffleBody(false), "set shuffle enabled to false");
}

// The expected queue script, with `list` already quoted and joined by commas. It empties or
// creates the "Kelo Queue" playlist, fills it and plays it. Shuffle is off while play starts, so
// that the first queued track comes first, and is put back afterwards if it was on. The try inside
// the loop skips an id that isn't found, where an error would otherwise end the script.
QString queueBody(const QString& list) {
    return QStringList{
        R"(if not (exists user playlist "Kelo Queue") then make new user playlist with properties {name:"Kelo Queue"})",
        R"(set queuePlaylist to user playlist "Kelo Queue")",
        "delete every track of queuePlaylist",
        "repeat with queuedID in {" + list + "}",
        " try",
        "  duplicate (first track of library playlist 1 whose persistent ID is (queuedID as "
        "text)) to queuePlaylist",
        " end try",
        "end repeat",
        "set wasShuffling to shuffle enabled",
        "set shuffle enabled to false",
        "play queuePlaylist",
        "if wasShuffling then set shuffle enabled to true",
    }
        .join('\n');
}

TEST(MusicScripts, PlayBodies) {
    const QString list = R"(first user playlist whose persistent ID is "00000000000000AB")";
    // Playlist starts count from 1, and any start up to 1 plays the whole playlist; the ids passed
    // along don't change the text. Queue starts count from 0, so 2 turns A, B, C, D into C, D, A,
    // B, and -1 is taken as 0. Quotes and backslashes in ids must come out escaped, or an id could
    // end its string early and the rest be read as script.
    const std::vector<std::pair<PlayRequest, QString>> cases = {
        {PlayRequest::libraryTrack("0123456789ABCDEF"),
         R"(play (first track of library playlist 1 whose persistent ID is "0123456789ABCDEF"))"},
        {PlayRequest::libraryTrack(R"(a"b\c)"),
         R"(play (first track of library playlist 1 whose persistent ID is "a\"b\\c"))"},
        {PlayRequest::playlist("00000000000000AB", 1, {"X", "Y"}), "play (" + list + ")"},
        {PlayRequest::playlist("00000000000000AB", 0, {}), "play (" + list + ")"},
        {PlayRequest::playlist("00000000000000AB", -4, {}), "play (" + list + ")"},
        {PlayRequest::playlist("00000000000000AB", 2, {}), "play track 2 of (" + list + ")"},
        {PlayRequest::playlist("00000000000000AB", 3, {"A", "B", "C"}),
         "play track 3 of (" + list + ")"},
        {PlayRequest::playlist(R"(end tell")", 2, {}),
         R"(play track 2 of (first user playlist whose persistent ID is "end tell\""))"},
        {PlayRequest::queue({"A", "B", "C", "D"}, 2), queueBody(R"("C", "D", "A", "B")")},
        {PlayRequest::queue({"A"}, 0), queueBody(R"("A")")},
        {PlayRequest::queue({}, 0), queueBody("")},
        {PlayRequest::queue({R"(x"})", "y"}, -1), queueBody(R"("x\"}", "y")")},
        {PlayRequest::shuffleAll(), "set shuffle enabled to true\nplay library playlist 1"},
    };
    for (const auto& [request, body] : cases)
        EXPECT_EQ(playBody(request), body);
}

// The order begins at `start`, wraps round to the entries before it and is then cut to `limit`.
TEST(MusicScripts, QueueOrder) {
    const QList<QString> abcd = {"a", "b", "c", "d"};
    struct Case {
        QList<QString> ids;
        qint64 start;
        qint64 limit;
        QList<QString> expected;
    };
    // A start outside the list is moved to the nearest end: -3 becomes 0, and 9 becomes 3, giving
    // d, a, b, c. Equal ids are separate entries and all stay. An empty list gives an empty order
    // whatever the start.
    const std::vector<Case> cases = {
        {abcd, 2, 60, {"c", "d", "a", "b"}},
        {abcd, -3, 60, {"a", "b", "c", "d"}},
        {abcd, 9, 60, {"d", "a", "b", "c"}},
        {abcd, 0, 60, abcd},
        {abcd, 1, 2, {"b", "c"}},
        {abcd, 1, 0, {}},
        {{}, 3, 60, {}},
        {{"a", "a", "b"}, 1, 60, {"a", "b", "a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MusicBridge::queueOrder(c.ids, c.start, c.limit), c.expected)
            << c.start << " " << c.limit;

    QList<QString> hundred;
    for (int i = 0; i < 100; ++i)
        hundred << QString::number(i);
    const QList<QString> order = MusicBridge::queueOrder(hundred, 90, 60);
    ASSERT_EQ(order.size(), 60);
    // Starting at 90 takes the ten entries 90 to 99 and then fifty from the front, 0 to 49. In the
    // script, the ids stand on the fourth line of the body, where 59 commas separate 60 of them.
    QList<QString> expected = hundred.mid(90) + hundred.mid(0, 50);
    EXPECT_EQ(order, expected);
    // A queue request never carries more than 60 entries.
    EXPECT_EQ(playBody(PlayRequest::queue(hundred, 90)).split('\n').at(3).count(','), 59);
}

} // namespace
} // namespace kelo
