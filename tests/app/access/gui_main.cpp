#include <QGuiApplication>
#include <gtest/gtest.h>

// Items need a GUI application (the offscreen platform under CTest).
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
