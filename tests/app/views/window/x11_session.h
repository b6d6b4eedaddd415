#pragma once

#include "support/ends_with_test.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

namespace kelo::testing {

// A private X display (Xvfb on a display number it picks itself) with openbox managing it, and
// picom compositing it where asked, for as long as the object lives. The server never resets: by
// default Xvfb resets whenever its last client leaves, and a client that connects meanwhile (a
// program starting while a short-lived xdotool ends) is refused.
class X11Session {
public:
    X11Session() = default;
    ~X11Session() {
        for (QProcess* process : {&picom_, &openbox_, &xvfb_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(5000)) process->kill();
            process->waitForFinished(5000);
        }
    }

    // Starts both (Xvfb alone without `windowManager`), and with `compositor` picom as the
    // compositing manager; the empty string when it worked, else what failed.
    QString start(QSize screen, bool compositor = false, bool windowManager = true) {
        const QString numberFile = dir_.filePath("display");
        endWithTest(xvfb_);
        endWithTest(openbox_);
        xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        xvfb_.start(
            "sh",
            {"-c", "exec Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 \"$1\" 3>\"$0\"",
             numberFile, QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        if (!xvfb_.waitForStarted(10'000)) return "Xvfb did not start";
        if (!waitFor([&] {
                QFile file(numberFile);
                if (!file.open(QIODevice::ReadOnly)) return false;
                const QByteArray line = file.readAll();
                if (!line.endsWith('\n')) return false;
                display_ = ':' + QString::fromLatin1(line.trimmed());
                return true;
            }))
            return "Xvfb named no display";
        if (!windowManager) return {};
        openbox_.setProcessEnvironment(environment());
        openbox_.start("openbox", {"--sm-disable"});
        if (!openbox_.waitForStarted(10'000)) return "openbox did not start";
        if (!waitFor([&] { return run("wmctrl", {"-m"}).first == 0; }))
            return "no window manager on " + display_;
        if (!compositor) return {};
        endWithTest(picom_);
        picom_.setProcessEnvironment(environment());
        picom_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        picom_.start("picom", {"--config", "/dev/null", "--backend", "xrender"});
        if (!picom_.waitForStarted(10'000)) return "picom did not start";
        // Its window owns the compositing manager's selection.
        if (!waitFor([&] { return run("xdotool", {"search", "--name", "^picom$"}).first == 0; }))
            return "no compositing manager on " + display_;
        return {};
    }

    const QString& display() const { return display_; }

    // The test's environment with the display, and no Wayland.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        return environment;
    }

    // Runs a program on the display: its exit status (-1 when it did not end) and output.
    std::pair<int, QString> run(const QString& program, const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        if (!process.waitForFinished(20'000)) {
            process.kill();
            process.waitForFinished();
            return {-1, {}};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput())};
    }

    // Polls `done` for up to `seconds`.
    static bool waitFor(const std::function<bool()>& done, int seconds = 20) {
        QDeadlineTimer deadline(seconds * 1000);
        while (!done()) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(50);
        }
        return true;
    }

private:
    QTemporaryDir dir_;
    QProcess xvfb_, openbox_, picom_;
    QString display_;
};

} // namespace kelo::testing
