/*
 * Checks how a script's reply becomes typed values: a list read by position becomes a playback
 * snapshot, and raw bytes become a cover image. Most snapshot cases can be traced by index to one
 * full list of thirteen items. The artwork cases put plain-coloured PNGs behind prefixes of
 * different lengths, so the colour that comes back tells which offset was used. Bad input is
 * expected to end in default values or no image.
 */
#include "app/bridge/script_results.h"
#include "qt_print.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace kelo {
namespace {

using script::Descriptor;
using script_results::decodeArtwork;
using script_results::readSnapshot;

Descriptor T(const char* text) {
    return Descriptor::text(QString::fromUtf8(text));
}
Descriptor I(qint64 value) {
    return Descriptor::integer(value);
}

// By index: 0 state, 1 position, 2 volume, 3 shuffle, 4 repeat, 5 title, 6 artist, 7 album, 8
// duration, 9 track id, 10 rating, 11 track index, 12 track count. Position and duration are in
// hundredths of a second, so 1234 reads as 12.34 and 24512 as 245.12.
Descriptor full() {
    return Descriptor::list({T("playing"), I(1234), I(65), T("true"), T("all"), T("Song"),
                             T("Artist"), T("Album"), I(24512), T("0123456789ABCDEF"), I(80), I(3),
                             I(12)});
}

TEST(SnapshotReading, ListsOfEveryShape) {
    const NowPlayingTrack song{"0123456789ABCDEF", "Song", "Artist", "Album", 245.12, 80, 3, 12};
    // The id at index 9 is empty, which is why this case expects no track although all thirteen
    // items are there.
    QList<Descriptor> stoppedItems = {T("stopped"), I(0), I(40), T("false"), T("off"), T(""), T(""),
                                      T(""),        I(0), T(""), I(0),       I(0),     I(0)};
    QList<Descriptor> noCount = full().items();
    noCount[12] = I(0);
    QList<Descriptor> noDetails = full().items();
    noDetails[8] = I(0);
    noDetails[10] = I(0);
    noDetails[11] = I(0);
    noDetails[12] = I(0);
    // A bad item falls back to 0, false or an empty text by itself; its neighbours keep their
    // values, so "Album" and the count 12 still come through.
    QList<Descriptor> odd = full().items();
    odd[1] = T("12.5");                  // not a whole number
    odd[2] = Descriptor::real(70.4);     // rounds into range
    odd[3] = T("True");                  // only "true" is true
    odd[5] = Descriptor::list({T("x")}); // no text form
    // The cast comes before the shift because 1 << 40 doesn't fit in an int.
    odd[8] = I(qint64(1) << 40);         // out of 32-bit range
    odd[10] = Descriptor::boolean(true); // not a number
    odd[11] = T("7");                    // a text that reads as an integer

    struct Case {
        const char* name;
        Descriptor result;
        PlaybackSnapshot expected;
    };
    // Items beyond the end of a list read as defaults, so three items are enough for a state, a
    // position of 2.5 and a volume of 7. The id decides whether there is a track: the last case
    // has ten items, all empty but the id, and still expects one.
    const std::vector<Case> cases = {
        {"full", full(), {"playing", 12.34, 65, true, "all", song}},
        {"stopped", Descriptor::list(stoppedItems), {"stopped", 0, 40, false, "off", {}}},
        {"index without count",
         Descriptor::list(noCount),
         {"playing", 12.34, 65, true, "all",
          NowPlayingTrack{song.id, "Song", "Artist", "Album", 245.12, 80, 3, 0}}},
        {"no rating, index or duration",
         Descriptor::list(noDetails),
         {"playing", 12.34, 65, true, "all",
          NowPlayingTrack{song.id, "Song", "Artist", "Album", 0, 0, 0, 0}}},
        {"short", Descriptor::list({T("paused"), I(250), I(7)}), {"paused", 2.5, 7, false, "", {}}},
        {"not a list", T("playing"), {"", 0, 0, false, "", {}}},
        {"nothing", Descriptor(), {"", 0, 0, false, "", {}}},
        {"empty list", Descriptor::list({}), {"", 0, 0, false, "", {}}},
        {"odd kinds",
         Descriptor::list(odd),
         {"playing", 0, 70, false, "all",
          NowPlayingTrack{song.id, "", "Artist", "Album", 0, 0, 7, 12}}},
        {"id only",
         Descriptor::list({T(""), T(""), T(""), T(""), T(""), T(""), T(""), T(""), T(""),
                           T("00000000000000FF")}),
         {"", 0, 0, false, "", NowPlayingTrack{"00000000000000FF", "", "", "", 0, 0, 0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readSnapshot(c.result), c.expected) << c.name;
}

// PNG is lossless, so the pixel read back has exactly the colour that was filled in.
QByteArray png(QColor colour) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An invalid colour stands for no image, so one comparison covers both a missing picture and a
// wrong one.
QColor colourOf(const std::optional<QImage>& image) {
    return image ? image->pixelColor(0, 0) : QColor();
}

TEST(ArtworkDecoding, TriesAllBytesThenSkips222ThenSkips4) {
    const QByteArray red = png(Qt::red);
    const QByteArray blue = png(Qt::blue);
    // Blue starts at byte 4 and red must start at byte 222, which leaves 218 bytes between them. A
    // larger blue PNG would push red off its offset.
    ASSERT_LT(blue.size(), 218);

    // Garbage, then blue at 4 and red at 222: the 222-byte attempt wins.
    QByteArray both = QByteArray(4, 'x') + blue;
    both += QByteArray(222 - both.size(), 'y') + red;
    QByteArray after4 = QByteArray(4, 'x') + blue;

    struct Case {
        const char* name;
        QByteArray bytes;
        QColor expected; // invalid: no image
    };
    // The garbage is 300 bytes long, so data is left after either skip. The truncated case keeps
    // the PNG signature but half the bytes, and must give no image, not a partial one.
    const std::vector<Case> cases = {
        {"whole", red, Qt::red},
        {"after 222", QByteArray(222, '\0') + red, Qt::red},
        {"222 before 4", both, Qt::red},
        {"after 4", after4, Qt::blue},
        {"garbage", QByteArray(300, 'z'), QColor()},
        {"empty", QByteArray(), QColor()},
        {"truncated", red.left(red.size() / 2), QColor()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourOf(decodeArtwork(c.bytes)), c.expected) << c.name;
}

} // namespace
} // namespace kelo
