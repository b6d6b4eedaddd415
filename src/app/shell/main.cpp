#include "app/desktop/desktop_identity.h"
#include "app/i18n/language_loader.h"
#include "app/shell/app_delegate.h"
#include "app/shell/display_check.h"
#include "platform/accessibility/atspi_bridge_gaps.h"
#include "platform/process/signal_relay.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

Q_IMPORT_QML_PLUGIN(KeloPlugin)

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const kelo::CommandLine commandLine(arguments);
    // Headless runs need no display server, whatever platform the session names, so that they
    // work over SSH and in CI.
    if (!commandLine.isInteractive()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (commandLine.isInteractive() && kelo::platformNeedsDisplayServer() &&
        !kelo::displayServerReachable()) {
        std::fputs("kelo: no display server to show the device on; "
                   "kelo --snapshot PATH draws it into a PNG file and "
                   "kelo --selftest-music checks the library and the player without one\n",
                   stderr);
        return 2;
    }
    if (commandLine.value(QStringLiteral("--snapshot"))) {
        // The image is always two pixels per point, whatever the user's display settings say.
        for (const char* name : {"QT_FONT_DPI", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
            qunsetenv(name);
        qputenv("QT_SCALE_FACTOR", "2");
    }
    // The window and the snapshot draw the same pixels on every machine.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    // Only a run that shows or draws the device needs a GUI application, and with it a platform
    // plugin; the self-test is a core application.
    const bool drawsDevice =
        commandLine.isInteractive() || commandLine.has(QStringLiteral("--snapshot"));
    const std::unique_ptr<QCoreApplication> app =
        drawsDevice ? std::make_unique<QApplication>(argc, argv)
                    : std::make_unique<QCoreApplication>(argc, argv);
    kelo::installUiLanguage();
    QCoreApplication::setApplicationName(QStringLiteral("kelo"));
    if (drawsDevice) {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Kelo HD"));
        kelo::applyDesktopIdentity(*qGuiApp);
    }
    // Screen readers are told what Qt's accessibility bridge leaves out.
    if (commandLine.isInteractive()) kelo::AtspiBridgeGaps::complete();

    // The end of the desktop session (SIGTERM) and Ctrl+C (SIGINT) quit as closing the window
    // does; a headless task that is stopped keeps the signal's own exit status.
    std::unique_ptr<kelo::SignalRelay> signalRelay;
    if (commandLine.isInteractive()) {
        signalRelay = std::make_unique<kelo::SignalRelay>();
        QObject::connect(signalRelay.get(), &kelo::SignalRelay::terminationRequested, app.get(),
                         [] { QCoreApplication::quit(); });
    }

    // The delegate and the objects it makes live until the process ends.
    auto* delegate = new kelo::AppDelegate(commandLine);
    QTimer::singleShot(0, delegate, &kelo::AppDelegate::applicationDidFinishLaunching);
    const int status = QCoreApplication::exec();
    // Background readers may still run; the process ends without waiting for them.
    std::fflush(nullptr);
    std::_Exit(status);
}
