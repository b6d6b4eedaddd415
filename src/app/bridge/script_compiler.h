#pragma once

#include "platform/script/descriptor.h"

#include <QString>
#include <memory>
#include <variant>

namespace kelo {

// One script made from source text, ready to run any number of times. Worker thread only.
class CompiledScriptHandle {
public:
    virtual ~CompiledScriptHandle() = default;
    // The script's result descriptor, or the error dictionary of a failed run.
    virtual std::variant<script::Descriptor, script::Failure> execute() = 0;
};

// Makes script objects from source text. Created, used and destroyed on the script worker thread.
class ScriptCompiler {
public:
    virtual ~ScriptCompiler() = default;
    // Null when no script object can be made from `source`.
    virtual std::unique_ptr<CompiledScriptHandle> compile(const QString& source) = 0;
    // Addresses the scripts run from now on, compiled before or after, to the MPRIS2 player
    // `player`. A compiler whose scripts talk to no player has nothing to change.
    virtual void usePlayer(const QString& player) { static_cast<void>(player); }
};

} // namespace kelo
