#include "app/desktop/desktop_identity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kelo {
namespace {

TEST(DesktopIdentity, NamesTheDesktopEntryAndGivesTheDevicesIcon) {
    applyDesktopIdentity(*qGuiApp);
    EXPECT_EQ(QGuiApplication::desktopFileName(), "kelo-hd");
    EXPECT_EQ(desktopEntryName(), "kelo-hd");
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+")
                    .match(QCoreApplication::applicationVersion())
                    .hasMatch());

    const QImage icon = QGuiApplication::windowIcon().pixmap(128, 128).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(128, 128));
    // Transparent beside the device, a light body, a dark screen, the accent on the first row.
    EXPECT_EQ(icon.pixelColor(10, 64).alpha(), 0);
    EXPECT_GT(icon.pixelColor(64, 106).lightness(), 150);
    EXPECT_LT(icon.pixelColor(64, 75).lightness(), 40);
    EXPECT_EQ(icon.pixelColor(55, 25), QColor(255, 122, 0));
}

} // namespace
} // namespace kelo
