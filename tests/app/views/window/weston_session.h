#pragma once

#include "support/ends_with_test.h"
#include "x11_session.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace kelo::testing {

// A private Wayland compositor (weston with its desktop shell and the pixman renderer, its debug
// protocols on for weston-screenshooter) for as long as the object lives: headless, or as a
// window on a private X display, whose pointer and keyboard xdotool drives.
class WestonSession {
public:
    enum class Backend { headless, x11 };
    // The desktop's colour.
    static inline const QColor desktopColour{200, 200, 200};

    WestonSession() = default;
    ~WestonSession() {
        if (weston_.state() != QProcess::NotRunning) {
            weston_.terminate();
            if (!weston_.waitForFinished(5000)) weston_.kill();
            weston_.waitForFinished(5000);
        }
    }

    // Starts it with an output of `size`; the empty string when it worked, else what failed.
    QString start(Backend backend, QSize size) {
        if (!runtime_.isValid()) return "no runtime folder";
        QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.remove("WAYLAND_DISPLAY");
        // A plain desktop of `desktopColour` without a panel, so that screenshots read evenly;
        // keys never repeat, so that a test may hold one as long as it needs.
        QFile config(runtime_.filePath("weston.ini"));
        if (!config.open(QIODevice::WriteOnly) ||
            config.write(QStringLiteral("[shell]\nbackground-image=\nbackground-type=tile\n"
                                        "background-color=0xff%1\npanel-position=none\n"
                                        "[keyboard]\nrepeat-rate=0\n")
                             .arg(desktopColour.rgb() & 0xffffff, 6, 16, QLatin1Char('0'))
                             .toUtf8()) < 0)
            return "cannot write weston.ini";
        config.close();
        QStringList arguments{"--socket=kelo-test",
                              "--idle-time=0",
                              "--debug",
                              "--config=" + config.fileName(),
                              "--use-pixman",
                              QStringLiteral("--width=%1").arg(size.width()),
                              QStringLiteral("--height=%1").arg(size.height())};
        if (backend == Backend::x11) {
            x11_ = std::make_unique<X11Session>();
            // No window manager: weston's window, as large as the display, stands at its origin.
            if (const QString error = x11_->start(size, false, false); !error.isEmpty())
                return error;
            environment.insert("DISPLAY", x11_->display());
            arguments.prepend("--backend=x11-backend.so");
        } else {
            environment.remove("DISPLAY");
            arguments.prepend("--backend=headless-backend.so");
        }
        endWithTest(weston_);
        weston_.setProcessEnvironment(environment);
        weston_.setStandardOutputFile(runtime_.filePath("weston.log"));
        weston_.setStandardErrorFile(runtime_.filePath("weston.log"));
        weston_.start("weston", arguments);
        if (!weston_.waitForStarted(10'000)) return "weston did not start";
        if (!X11Session::waitFor([&] { return QFileInfo::exists(runtime_.filePath("kelo-test")); }))
            return "weston made no socket";
        // The desktop shell draws its background after weston starts.
        if (!X11Session::waitFor([&] {
                const QImage shot = screenshot();
                return !shot.isNull() && shot.pixelColor(8, shot.height() - 8) == desktopColour;
            }))
            return "weston-screenshooter showed no desktop";
        return {};
    }

    // The environment of a Wayland client of this compositor.
    QProcessEnvironment clientEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.insert("WAYLAND_DISPLAY", "kelo-test");
        environment.insert("QT_QPA_PLATFORM", "wayland");
        environment.remove("DISPLAY");
        return environment;
    }

    // What the compositor's output shows, through weston-screenshooter; null when it fails.
    QImage screenshot() const {
        QTemporaryDir shots;
        QProcess shooter;
        shooter.setProcessEnvironment(clientEnvironment());
        shooter.setWorkingDirectory(shots.path());
        shooter.start("weston-screenshooter", {});
        if (!shooter.waitForFinished(20'000)) {
            shooter.kill();
            shooter.waitForFinished();
            return {};
        }
        const QStringList taken = QDir(shots.path()).entryList({"*.png"}, QDir::Files);
        return taken.isEmpty() ? QImage() : QImage(shots.filePath(taken.first()));
    }

    // Runs xdotool on the compositor's X display (the x11 backend only): its exit status.
    int xdotool(const QStringList& arguments) const {
        return x11_ ? x11_->run("xdotool", arguments).first : -1;
    }

private:
    QTemporaryDir runtime_;
    std::unique_ptr<X11Session> x11_;
    QProcess weston_;
};

} // namespace kelo::testing
