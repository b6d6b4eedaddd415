#include "app/desktop/desktop_identity.h"
#include "app/i18n/language_loader.h"
#include "app/shell/app_delegate.h"
#include "app/shell/display_check.h"
#include "app/shell/quiet_messages.h"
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
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Help, version and usage errors need no display, no bus and no settings.
    const kelo::CommandLine::Parse parse = kelo::CommandLine::parse(arguments);
    if (const auto status = kelo::cli::report(parse.outcome)) return *status;
    for (const QString& warning : parse.warnings)
        std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
    const kelo::CommandLine& commandLine = parse.commandLine;
    // Headless runs need no display server, whatever platform the session names, so that they
    // work over SSH and in CI.
    if (!commandLine.isInteractive()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Its own lines are all a headless run prints.
        kelo::quietRuntimeFolderComplaints();
    }
    const QString platform = commandLine.value(QStringLiteral("-platform"))
                                 .value_or(qEnvironmentVariable("QT_QPA_PLATFORM"));
    if (commandLine.isInteractive() && kelo::platformNeedsDisplayServer(platform) &&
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
