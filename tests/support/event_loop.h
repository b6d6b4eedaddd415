#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace kelo::testing {

// The process's application object: the one main made, else a QCoreApplication made on first use.
inline QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "kelo-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                                : new QCoreApplication(argc, argv);
    return *app;
}

// Runs the event loop until `done` holds; false when `limit` passed first.
inline bool spinUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    application();
    QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The future's result, the event loop running meanwhile so that UI-thread continuations run.
template <class T>
T await(QFuture<T> future, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    if (!spinUntil([&] { return future.isFinished(); }, limit))
        throw std::runtime_error("future did not finish in time");
    if (future.isCanceled() || future.resultCount() == 0)
        throw std::runtime_error("future was cancelled");
    return future.result();
}

} // namespace kelo::testing
