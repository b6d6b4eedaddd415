#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QProcess>
#include <QString>
#include <csignal>
#include <sys/types.h>

#include "support/ends_with_test.h"

namespace kelo::testing {

// A session bus daemon of the test's own, which the test can freeze (SIGSTOP) and thaw, to see
// what its clients do when the bus stops answering. Ends the daemon when it goes.
class PrivateBus {
public:
    PrivateBus() {
        endWithTest(daemon_);
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(10000)) return;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        thaw();
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return !address_.isEmpty(); }
    // The value for DBUS_SESSION_BUS_ADDRESS.
    const QString& address() const { return address_; }

    void freeze() { signal(SIGSTOP); }
    void thaw() { signal(SIGCONT); }

    // The process that owns `name` on this bus, asked on a connection of the test's own; 0 when
    // none (or while the bus is frozen: the call then times out).
    uint ownerPid(const QString& name) const {
        QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("test-probe"));
        const QDBusReply<uint> pid = bus.isConnected() && bus.interface()
                                         ? bus.interface()->servicePid(name)
                                         : QDBusReply<uint>();
        return pid.isValid() ? pid.value() : 0;
    }

private:
    void signal(int number) {
        if (daemon_.processId() > 0) ::kill(pid_t(daemon_.processId()), number);
    }

    QProcess daemon_;
    QString address_;
};

} // namespace kelo::testing
