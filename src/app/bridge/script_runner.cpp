/*
 * Moves script work off the calling thread: run() and usePlayer() post queued calls to one Worker,
 * and its thread's event loop takes them in posting order. The worker finds or compiles the
 * script, executes it and turns the outcome into a result, which goes back through a promise.
 * Because player changes travel in the same queue as scripts, each one falls between the scripts
 * submitted before it and those after it.
 */
#include "app/bridge/script_runner.h"

#include <QHash>
#include <QPromise>

namespace kelo {

namespace {

MusicError errorFrom(const script::Failure& failure) {
    // Absent parts are filled in: a failure with neither number nor message becomes -1 with
    // "AppleScript error".
    return MusicError{failure.number.value_or(-1),
                      failure.message.value_or(QStringLiteral("AppleScript error"))};
}

} // namespace

class ScriptRunner::Worker : public QObject {
public:
    explicit Worker(CompilerFactory makeCompiler) : makeCompiler_(std::move(makeCompiler)) {}

    MusicResult<script::Descriptor> run(const QString& source, bool cached) {
        if (!compiler_) compiler_ = makeCompiler_();
        // Points into the cache or at the script owned by `uncached`, which keeps it alive until
        // this call returns.
        CompiledScriptHandle* script = nullptr;
        std::unique_ptr<CompiledScriptHandle> uncached;
        if (cached) {
            auto found = compiled_.constFind(source);
            if (found != compiled_.constEnd()) script = found->get();
        }
        if (!script) {
            std::unique_ptr<CompiledScriptHandle> made =
                compiler_ ? compiler_->compile(source) : nullptr;
            // A failed compile is not stored, so the same source is compiled again next time.
            if (!made) return MusicError{-1, QStringLiteral("Couldn't compile script")};
            script = made.get();
            if (cached)
                compiled_.insert(source, std::shared_ptr<CompiledScriptHandle>(std::move(made)));
            else
                uncached = std::move(made);
        }
        auto outcome = script->execute();
        if (auto* failure = std::get_if<script::Failure>(&outcome)) return errorFrom(*failure);
        return std::get<script::Descriptor>(std::move(outcome));
    }

    void usePlayer(const QString& player) {
        if (!compiler_) compiler_ = makeCompiler_();
        if (compiler_) compiler_->usePlayer(player);
    }

    // The scripts refer to the compiler's applications, so they go first.
    void shutDown() {
        compiled_.clear();
        compiler_.reset();
    }

private:
    CompilerFactory makeCompiler_;
    std::unique_ptr<ScriptCompiler> compiler_;
    QHash<QString, std::shared_ptr<CompiledScriptHandle>> compiled_;
};

ScriptRunner::ScriptRunner(CompilerFactory makeCompiler)
    : worker_(new Worker(std::move(makeCompiler))) {
    thread_.setObjectName(QString::fromLatin1(threadName));
    worker_->moveToThread(&thread_);
    thread_.start();
}

ScriptRunner::~ScriptRunner() {
    Worker* worker = worker_;
    // Queued behind the scripts already posted, so those run before the worker drops its cache and
    // compiler on its own thread and the event loop ends.
    QMetaObject::invokeMethod(
        worker,
        [worker] {
            worker->shutDown();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    thread_.wait();
    // Deleted only after wait(), when no queued call can still be using it.
    delete worker_;
}

QFuture<MusicResult<script::Descriptor>> ScriptRunner::run(const QString& source, bool cached) {
    // QPromise cannot be copied; the shared pointer lets the posted lambda hold it and be copied.
    auto promise = std::make_shared<QPromise<MusicResult<script::Descriptor>>>();
    QFuture<MusicResult<script::Descriptor>> future = promise->future();
    promise->start();
    Worker* worker = worker_;
    QMetaObject::invokeMethod(
        worker,
        [worker, promise, source, cached] {
            try {
                promise->addResult(worker->run(source, cached));
            } catch (const std::exception&) {
                // Nothing may escape into the event loop; the caller still gets an answer.
                promise->addResult(MusicError{-1, QStringLiteral("AppleScript error")});
            }
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}

void ScriptRunner::usePlayer(const QString& player) {
    Worker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker, player] { worker->usePlayer(player); }, Qt::QueuedConnection);
}

} // namespace kelo
