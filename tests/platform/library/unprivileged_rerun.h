#pragma once

#include <QString>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// File permissions do not bind root, so a test of unreadable files that finds itself running as
// root runs itself again in a child process as the unprivileged user "nobody" (through setpriv),
// with its temporary files in /tmp. Main thread of a test only.
namespace kelo::testing {

struct UnprivilegedRun {
    bool ran = false; // false when no child could run; then `why` says why
    int status = -1;  // the child's exit status when it ran
    QString why;
};

inline UnprivilegedRun rerunCurrentTestUnprivileged() {
    UnprivilegedRun run;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    char self[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const char* const setpriv = "/usr/bin/setpriv";
    if (!test || length <= 0 || access(setpriv, X_OK) != 0) {
        run.why = QStringLiteral("no way to drop root's privileges");
        return run;
    }
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::vector<std::string> args{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                  self,    filter};
    // LeakSanitizer cannot run in a process that changed its user.
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    std::vector<std::string> env{"TMPDIR=/tmp"};
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (variable.substr(0, 13) == "ASAN_OPTIONS=")
            asan = std::string(variable) + ":detect_leaks=0";
        else if (variable.substr(0, 7) != "TMPDIR=")
            env.emplace_back(variable);
    }
    env.push_back(asan);
    std::vector<char*> argv, envp;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) {
        run.why = QStringLiteral("fork failed");
        return run;
    }
    if (child == 0) {
        execve(setpriv, argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) {
        run.ran = true;
        return run;
    }
    // setpriv's own failures to start the program.
    if (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127) {
        run.why =
            QStringLiteral("the unprivileged user cannot run %1").arg(QString::fromUtf8(self));
        return run;
    }
    run.ran = true;
    run.status = WEXITSTATUS(status);
    return run;
}

} // namespace kelo::testing
