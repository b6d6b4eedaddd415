/*
 * Looks symbol names up in an icon set, renders them at given sizes and colours, and reads the
 * pixels back to judge the result. One list of names drives both the lookup test and the drawing
 * test, so a name added to it must have an icon file and also leave visible paint. Rendering is
 * also asked for from several threads at once, to show that kept images are not mixed up. The
 * tests of names and sizes that draw nothing capture the process's stderr, since whether a message
 * appears is part of what they check.
 */
#include "app/views/painting/symbol_images.h"
#include "app/views/painting/symbol_item.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryFile>
#include <cstdio>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelo {
namespace {

const char* const named[] = {"arrow.left",   "house",        "music.note",         "play.circle",
                             "pause.circle", "play.fill",    "pause.fill",         "pause",
                             "shuffle",      "repeat",       "repeat.1",           "backward.fill",
                             "forward.fill", "speaker.fill", "speaker.wave.3.fill"};

// What `action` writes on stderr.
QByteArray stderrOf(const std::function<void()>& action) {
    // The swap is made on the file descriptor, so text is caught whichever way the action writes
    // to stderr, through stdio or directly.
    QTemporaryFile capture;
    EXPECT_TRUE(capture.open());
    // Text buffered before the action must go to the real stderr, or it would be counted as the
    // action's own.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    action();
    // Flushed while the descriptor still points at the file; after the restore, buffered text
    // would miss the capture.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // Descriptors made by dup2 share one file offset, which the action's writes have moved to the
    // end, so reading has to start over from 0.
    capture.seek(0);
    return capture.readAll();
}

TEST(SymbolImages, EveryNamedSymbolIsInTheInstalledSet) {
    for (const char* name : named) {
        SCOPED_TRACE(name);
        const QString path = SymbolImages::iconPath(QString::fromLatin1(name));
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_TRUE(path.startsWith(SymbolImages::iconDirectory()));
    }
    // The names whose icon differs in the set.
    EXPECT_EQ(SymbolImages::iconName(u"speaker.fill"), "volume-off-fill");
    EXPECT_EQ(SymbolImages::iconName(u"backward.fill"), "rewind-fill");
    EXPECT_EQ(SymbolImages::iconName(u"forward.fill"), "fast-forward-fill");
}

TEST(SymbolImages, EveryNamedSymbolDrawsInItsColour) {
    const QColor red(200, 10, 20);
    for (const char* name : named) {
        SCOPED_TRACE(name);
        const QImage image = Symbol::render(QString::fromLatin1(name), QSize(48, 48), red);
        ASSERT_EQ(image.size(), QSize(48, 48));
        int painted = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Only opaque pixels are compared. At soft edges the alpha is partial, and the
                // colour read back there can be off by rounding.
                if (pixel.alpha() == 255) {
                    ++painted;
                    EXPECT_EQ(pixel.rgb(), red.rgb()) << x << ',' << y;
                }
            }
        // A low floor out of 48 * 48 = 2304 pixels: it rules out a blank picture without tying the
        // test to the shape of an icon.
        EXPECT_GT(painted, 20);
    }
    // A filled play triangle covers the middle; its corners stay clear.
    const QImage play = Symbol::render(QStringLiteral("play.fill"), QSize(48, 48), red);
    EXPECT_EQ(play.pixelColor(24, 24).rgba(), red.rgba());
    EXPECT_EQ(play.pixelColor(1, 1).alpha(), 0);
}

// Symbols are drawn once and kept: what is kept answers only the same name, size and colour, also
// when pool threads (where painted items paint) ask at once.
TEST(SymbolImages, AKeptSymbolAnswersOnlyItsOwnNameSizeAndColour) {
    const QColor red(200, 10, 20), blue(10, 20, 200);
    const struct {
        const char* name;
        int pixels;
        QColor color;
    } asked[] = {{"play.fill", 48, red}, {"play.fill", 48, blue}, {"play.fill", 24, red},
                 {"pause.fill", 48, red}};
    // One list per request, each ending with 4 threads * 10 rounds = 40 images. Requests 1, 2 and
    // 3 differ from request 0 in just the colour, the size and the name, so a lookup that ignored
    // one of the three would hand back a wrong image.
    std::vector<QImage> drawn[std::size(asked)];
    std::vector<std::thread> threads;
    std::mutex lock;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([&] {
            for (int round = 0; round < 10; ++round)
                for (std::size_t i = 0; i < std::size(asked); ++i) {
                    // Drawn before the mutex is taken, so that the threads' calls can overlap; the
                    // mutex guards only the lists.
                    QImage image = Symbol::render(QString::fromLatin1(asked[i].name),
                                                  QSize(asked[i].pixels, asked[i].pixels),
                                                  asked[i].color);
                    const std::lock_guard held(lock);
                    drawn[i].push_back(std::move(image));
                }
        });
    // The threads use this function's locals by reference, so they must end before the lists are
    // read and before the function returns.
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < std::size(asked); ++i) {
        SCOPED_TRACE(i);
        const QImage& first = drawn[i].front();
        ASSERT_EQ(first.size(), QSize(asked[i].pixels, asked[i].pixels));
        // A default QColor is invalid, which lets it double as the loops' stop flag. If no opaque
        // pixel is found it stays invalid and reads as black, which matches none of the requested
        // colours, so the check below fails.
        QColor opaque;
        for (int y = 0; y < first.height() && !opaque.isValid(); ++y)
            for (int x = 0; x < first.width() && !opaque.isValid(); ++x)
                if (first.pixelColor(x, y).alpha() == 255) opaque = first.pixelColor(x, y);
        EXPECT_EQ(opaque.rgb(), asked[i].color.rgb());
        for (const QImage& again : drawn[i])
            EXPECT_EQ(again, first);
    }
    // Requests 0 and 3 share size and colour, so the checks in the loop would pass even if one
    // name's image were returned for both.
    EXPECT_NE(drawn[0].front(), drawn[3].front()) << "play and pause differ";
}

TEST(SymbolImages, AnUnknownNameDrawsNothingAndSaysSoOnce) {
    EXPECT_TRUE(SymbolImages::iconName(u"no.such.symbol").isEmpty());
    EXPECT_TRUE(SymbolImages::iconPath(u"no.such.symbol").isEmpty());
    QImage first, second;
    // Both calls run inside one capture, so a single newline shows that the second was silent. A
    // repeated request says nothing, so the name should not be rendered earlier in the same
    // process.
    const QByteArray said = stderrOf([&] {
        first = Symbol::render(QStringLiteral("no.such.symbol"), QSize(20, 20), Qt::white);
        second = Symbol::render(QStringLiteral("no.such.symbol"), QSize(20, 20), Qt::white);
    });
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("no.such.symbol")) << said.toStdString();
}

TEST(SymbolImages, AnEmptyNameOrSizeDrawsNothingWithoutComplaint) {
    QImage noName, noSize;
    const QByteArray said = stderrOf([&] {
        noName = Symbol::render(QString(), QSize(20, 20), Qt::white);
        noSize = Symbol::render(QStringLiteral("house"), QSize(), Qt::white);
    });
    EXPECT_TRUE(noName.isNull());
    EXPECT_TRUE(noSize.isNull());
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    // The same name with a real size does draw, so the null image above came from the empty size
    // and not from the name.
    EXPECT_FALSE(Symbol::render(QStringLiteral("house"), QSize(20, 20), Qt::white).isNull());
}

TEST(SymbolImages, AnIconDirectoryWithoutTheSetDrawsNothing) {
    const QByteArray before = qgetenv("KELO_ICON_DIR");
    // Finding a name's icon does not need the directory, while finding its path does. The checks
    // are EXPECT because a failing ASSERT would return before the variable is restored. An empty
    // earlier value ends up unset.
    qputenv("KELO_ICON_DIR", "/nonexistent/icons");
    EXPECT_TRUE(SymbolImages::iconPath(u"house").isEmpty());
    EXPECT_FALSE(SymbolImages::iconName(u"house").isEmpty());
    if (before.isEmpty())
        qunsetenv("KELO_ICON_DIR");
    else
        qputenv("KELO_ICON_DIR", before);
}

} // namespace
} // namespace kelo
