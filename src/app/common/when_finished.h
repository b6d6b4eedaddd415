#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <optional>
#include <utility>

namespace kelo {

// Calls `handler` with the future's result (absent when it was cancelled or gave none) on
// `context`'s thread: at once when the future has already finished, otherwise when it finishes.
// Nothing runs once `context` is gone. Call on `context`'s thread.
template <class T, class Handler>
void whenFinished(QFuture<T> future, QObject* context, Handler handler) {
    auto resultOf = [](const QFuture<T>& f) -> std::optional<T> {
        if (f.isCanceled() || f.resultCount() == 0) return std::nullopt;
        return f.result();
    };
    if (future.isFinished()) {
        handler(resultOf(future));
        return;
    }
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, handler = std::move(handler), resultOf]() mutable {
                         watcher->deleteLater();
                         handler(resultOf(watcher->future()));
                     });
    watcher->setFuture(std::move(future));
}

} // namespace kelo
