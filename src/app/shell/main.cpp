#include "app/shell/app_delegate.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const kelo::CommandLine commandLine(arguments);
    // Headless runs need no display server, whatever platform the session names, so that they
    // work over SSH and in CI.
    const bool platformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!commandLine.isInteractive()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (commandLine.isInteractive() && !platformChosen && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        std::fputs("kelo: no display server to show the device on; "
                   "kelo --selftest-music runs without one\n",
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelo HD"));

    // The delegate and the objects it makes live until the process ends.
    auto* delegate = new kelo::AppDelegate(commandLine);
    QTimer::singleShot(0, delegate, &kelo::AppDelegate::applicationDidFinishLaunching);
    const int status = QApplication::exec();
    // Background readers may still run; the process ends without waiting for them.
    std::fflush(nullptr);
    std::_Exit(status);
}
