#include "app/views/painting/device_fonts.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace kelo {
namespace {

// A KText and a TextPicture of the same properties, one above the other: the picture lays its
// line out as the text does and shows it as the text does.
class Twins : public ::testing::Test {
protected:
    // `pictureOnly` adds to the picture's properties.
    void make(const QString& properties, double width = 0, const QString& pictureOnly = {}) {
        DeviceFonts::load();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        const QString sized = width > 0 ? QStringLiteral("width: %1; ").arg(width) : QString();
        const QString qml =
            QStringLiteral("import QtQuick\nimport Kelo\nItem {\n"
                           "  KText { objectName: \"text\"; x: 10; y: 10; %1%2 }\n"
                           "  TextPicture { objectName: \"picture\"; x: 10; y: 160; "
                           "%1%2; %3 }\n}\n")
                .arg(sized, properties, pictureOnly);
        QQmlComponent component(&engine);
        component.setData(qml.toUtf8(), QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        window.resize(300, 300);
        window.setColor(Qt::black);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        text = root->findChild<QQuickItem*>(QStringLiteral("text"));
        picture = root->findChild<QQuickItem*>(QStringLiteral("picture"));
        ASSERT_TRUE(text && picture);
    }
    // The pixels of the halves' rows that differ by more than a level.
    struct Halves {
        int differing = 0;
        int largest = 0;
    };
    Halves halves() {
        const QImage shot = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        const double scale = shot.width() / 300.0;
        const int offset = static_cast<int>(150 * scale), rows = static_cast<int>(150 * scale);
        Halves found;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const int a = qGreen(shot.pixel(x, y)), b = qGreen(shot.pixel(x, y + offset));
                found.differing += std::abs(a - b) > 1;
                found.largest = std::max(found.largest, std::abs(a - b));
            }
        return found;
    }
    // Glyphs of more than 64 pixels Qt fills from their outlines, in the window as in the
    // picture; smaller ones Qt keeps in its cache, and the picture leaves them to a Text: either
    // way, the same pixels.
    void expectTheSame() { EXPECT_EQ(halves().differing, 0); }
    int litPixels() {
        const QImage shot = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        int lit = 0;
        for (int y = shot.height() / 2; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                lit += qGreen(shot.pixel(x, y)) > 128;
        return lit;
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem* text = nullptr;
    QQuickItem* picture = nullptr;
};

TEST_F(Twins, ALineLaysOutAndShowsAsTheText) {
    const char* const cases[] = {
        "text: \"music\"; size: 50; weight: Font.Light",
        "text: \"12:00 PM\"; size: 58; weight: Font.Light",
        "text: \"marketplace\"; size: 46; weight: Font.Light; tracking: 0.7",
        "text: \"ALBUMS\"; size: 9; weight: Font.DemiBold; tracking: 0.9; color: \"#cccccc\"",
    };
    for (const char* properties : cases) {
        SCOPED_TRACE(properties);
        make(QString::fromLatin1(properties));
        EXPECT_DOUBLE_EQ(picture->implicitWidth(), text->implicitWidth());
        EXPECT_DOUBLE_EQ(picture->implicitHeight(), text->implicitHeight());
        EXPECT_DOUBLE_EQ(picture->baselineOffset(), text->baselineOffset());
        EXPECT_GT(litPixels(), 50);
        expectTheSame();
    }
}

// In a width too small for it, the line aligns, shrinks towards its minimum and then cuts as the
// text does.
TEST_F(Twins, ANarrowLineAlignsShrinksAndCutsAsTheText) {
    const struct {
        const char* properties;
        double width;
    } cases[] = {
        {"text: \"12:00 PM\"; size: 58; weight: Font.Light; horizontalAlignment: Text.AlignRight",
         280},
        {"text: \"settings\"; size: 50; weight: Font.Light; minimumSize: 25; height: "
         "implicitHeight",
         160},
        {"text: \"a title far too long\"; size: 50; weight: Font.Light; minimumSize: 25; height: "
         "implicitHeight",
         200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties);
        make(QString::fromLatin1(c.properties), c.width);
        EXPECT_GT(litPixels(), 50);
        expectTheSame();
    }
}

// A small line pictured at one pixel a point (the test's window) draws its glyphs into the picture,
// once, and shows as the text does to the eye: the same glyphs in the same places, no pixel a
// quarter of full scale off. At one pixel a point the picture's glyphs are drawn at half size where
// the text draws them at the doubled size halved, which shades their edges a little otherwise.
TEST_F(Twins, ASmallLinePicturedAtOnePixelShowsAsTheText) {
    for (const char* properties :
         {"text: \"FRI, JAN 1\"; size: 9; weight: Font.DemiBold; tracking: 0.9; color: "
          "Qt.rgba(1, 1, 1, 0.8)",
          "text: \"TAP OR SWIPE UP TO UNLOCK\"; size: 7.5; weight: Font.DemiBold; tracking: 1.2"}) {
        SCOPED_TRACE(properties);
        make(QString::fromLatin1(properties), 0, QStringLiteral("picturedAtOnePixel: true"));
        const QList<QQuickItem*> shown = picture->childItems();
        const auto visible = [&](const char* className) {
            return std::count_if(shown.begin(), shown.end(), [&](QQuickItem* item) {
                return item->isVisible() && item->inherits(className);
            });
        };
        EXPECT_EQ(visible("kelo::TextPictureCanvas"), 1);
        EXPECT_EQ(visible("QQuickText"), 0);
        EXPECT_GT(litPixels(), 50);
        EXPECT_LE(halves().largest, 64);
    }
}

// A new text is drawn in the next frame.
TEST_F(Twins, ANewTextIsDrawnAgain) {
    make(QStringLiteral("text: \"12:00 PM\"; size: 58; weight: Font.Light"));
    text->setProperty("text", QStringLiteral("12:01 PM"));
    picture->setProperty("text", QStringLiteral("12:01 PM"));
    expectTheSame();
    EXPECT_DOUBLE_EQ(picture->implicitWidth(), text->implicitWidth());
}

} // namespace
} // namespace kelo
