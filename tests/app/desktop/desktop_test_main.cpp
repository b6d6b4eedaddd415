#include <QApplication>
#include <gtest/gtest.h>

// Menus are widgets, so the tests run under a QApplication that outlives every fixture.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
