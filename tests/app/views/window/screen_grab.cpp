#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

// screen_grab PATH: writes what the X display shows (the root window) to a PNG file. The window
// test reads the device's pixels through it.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: screen_grab PATH\n", stderr);
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fputs("screen_grab: nothing grabbed\n", stderr);
        return 1;
    }
    return 0;
}
