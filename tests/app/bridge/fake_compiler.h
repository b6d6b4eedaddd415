/*
 * Stands in for the real script compiler: compile() records the source and hands out a Script,
 * whose execute() records the run and asks the responder for its answer. The records and the
 * responder live in one Log, shared by pointer between the test, the compiler and its scripts, so
 * they stay readable whichever of these goes first. A test creates the Log, passes factory(log) to
 * the code under test, and changes the responder or `uncompilable` before the runs they should
 * affect.
 */
#pragma once

#include "app/bridge/script_compiler.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

namespace kelo::testing {

// A compiler whose scripts answer what the test says, recording every compile and run. The
// scripts run on the worker thread, the test reads the records on its own: all under one lock.
class FakeCompiler final : public ScriptCompiler {
public:
    using Answer = std::variant<script::Descriptor, script::Failure>;
    using Responder = std::function<Answer(const QString& source)>;

    struct Log {
        QMutex mutex;
        QStringList compiled;
        QStringList executed;
        // A count of 2 under "s#1" means one compiled object ran twice; two objects run once each
        // would have two keys.
        QHash<QString, int> objectsRun; // object id -> runs, as "source#n"
        Responder respond = [](const QString&) { return Answer(script::Descriptor()); };
        QSet<QString> uncompilable;

        QStringList compiledCopy() {
            QMutexLocker lock(&mutex);
            return compiled;
        }
        QStringList executedCopy() {
            QMutexLocker lock(&mutex);
            return executed;
        }
        void setResponder(Responder r) {
            QMutexLocker lock(&mutex);
            respond = std::move(r);
        }
    };

    explicit FakeCompiler(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    std::unique_ptr<CompiledScriptHandle> compile(const QString& source) override {
        QMutexLocker lock(&log_->mutex);
        log_->compiled << source;
        // The source is already recorded here, so a refused compile counts as an attempt.
        if (log_->uncompilable.contains(source)) return nullptr;
        // The serial is the list's size after the append and runs across all sources: compiling
        // "a" and then "b" gives "a#1" and "b#2".
        return std::make_unique<Script>(log_, source, log_->compiled.size());
    }

    static std::function<std::unique_ptr<ScriptCompiler>()> factory(std::shared_ptr<Log> log) {
        return [log] { return std::make_unique<FakeCompiler>(log); };
    }

private:
    class Script final : public CompiledScriptHandle {
    public:
        Script(std::shared_ptr<Log> log, QString source, qsizetype serial)
            : log_(std::move(log)), source_(std::move(source)), serial_(serial) {}
        Answer execute() override {
            Responder respond;
            {
                QMutexLocker lock(&log_->mutex);
                log_->executed << source_;
                log_->objectsRun[source_ + QLatin1Char('#') + QString::number(serial_)] += 1;
                // Copied out and called after the lock is released, so a responder may itself use
                // the Log's locking methods without deadlock.
                respond = log_->respond;
            }
            return respond(source_);
        }

    private:
        std::shared_ptr<Log> log_;
        QString source_;
        qsizetype serial_;
    };

    std::shared_ptr<Log> log_;
};

} // namespace kelo::testing
