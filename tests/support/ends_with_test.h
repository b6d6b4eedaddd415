#pragma once

#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace kelo::testing {

// Makes the process that `process` starts get SIGTERM when the test dies, also when the test is
// killed outright (a timeout), so no server a test started outlives it.
inline void endWithTest(QProcess& process) {
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != test) ::_exit(1);
    });
}

} // namespace kelo::testing
