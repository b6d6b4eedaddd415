#pragma once

#include "app/bridge/music_types.h"
#include "app/bridge/script_compiler.h"

#include <QFuture>
#include <QThread>
#include <functional>
#include <memory>

namespace kelo {

// The serial queue of scripts: one worker thread, "kelo.applescript", that compiles and executes
// one script at a time in submission order, with the cache of compiled scripts keyed by exact
// source. run() is thread-safe; the compiler and the cache live on the worker thread only.
class ScriptRunner {
public:
    using CompilerFactory = std::function<std::unique_ptr<ScriptCompiler>()>;

    // `makeCompiler` is called once, on the worker thread, before the first script.
    explicit ScriptRunner(CompilerFactory makeCompiler);
    // Finishes the scripts already submitted, then stops the worker.
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // The future finishes on the worker thread; attach continuations with a context object.
    QFuture<MusicResult<script::Descriptor>> run(const QString& source, bool cached);
    // The scripts submitted after this call talk to the MPRIS2 player `player`; those before
    // it still run against the one they were submitted for.
    void usePlayer(const QString& player);

    const QThread& thread() const { return thread_; }

    static constexpr auto threadName = "kelo.applescript";

private:
    class Worker;
    QThread thread_;
    Worker* worker_; // lives on thread_; deleted once the thread has stopped
};

} // namespace kelo
