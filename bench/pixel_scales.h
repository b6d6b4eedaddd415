#pragma once

// Runs a benchmark program at one and two pixels per point: given "--scale=N" it draws at N
// pixels per point (the offscreen platform's scale factor, set before the application object
// exists); without, it runs itself once at 2 and once at 1, each under a heading, and fails if
// either does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kelo::bench {

inline int atEachScale(int argc, char** argv, const std::function<int(int, char**)>& run) {
    std::vector<char*> arguments(argv, argv + argc);
    for (auto it = arguments.begin() + 1; it != arguments.end(); ++it) {
        if (std::strncmp(*it, "--scale=", 8) != 0) continue;
        setenv("QT_SCALE_FACTOR", *it + 8, 1);
        arguments.erase(it);
        arguments.push_back(nullptr);
        return run(static_cast<int>(arguments.size()) - 1, arguments.data());
    }
    int status = 0;
    for (const char* scale : {"2", "1"}) {
        std::printf("== %s pixel%s per point\n", scale, scale[0] == '1' ? "" : "s");
        std::fflush(stdout);
        const std::string flag = std::string("--scale=") + scale;
        std::vector<char*> child(argv, argv + argc);
        child.push_back(const_cast<char*>(flag.c_str()));
        child.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            execv("/proc/self/exe", child.data());
            std::perror("execv");
            _exit(127);
        }
        int waited = 0;
        if (pid < 0 || waitpid(pid, &waited, 0) < 0 || !WIFEXITED(waited) ||
            WEXITSTATUS(waited) != 0)
            status = 1;
    }
    return status;
}

} // namespace kelo::bench
