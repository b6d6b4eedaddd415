#include "app/views/painting/one_thread_paint.h"

#include <QSemaphore>
#include <QThreadPool>

namespace kelo {

void paintOnOneThread(const std::function<void()>& paint) {
    QSemaphore done;
    // tryStart never queues: a pool busy with tasks that might wait for the caller cannot
    // deadlock it.
    const bool started = QThreadPool::globalInstance()->tryStart([&paint, &done] {
        paint();
        done.release();
    });
    if (!started) return paint();
    done.acquire();
}

} // namespace kelo
