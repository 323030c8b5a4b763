#pragma once

#include <array>
#include <memory>

#include "support/kivo_string.h"

namespace KIVO {

/// Stands in for every entry point that a module lacks.
void dummyExtFunction();

/// A separately built module, reached through a table of C entry points. This runtime opens none, so
/// every module is invalid and every entry point is `dummyExtFunction`.
class ExternalModule {
public:
    enum class Entry {
        CreateExternal,
        DeleteExternal,
        Initialize,
        GetNumMidiInputPorts,
        GetNumMidiOutputPorts,
        GetNumParameters,
        GetParameterName,
        GetParameterId,
        GetParameterInfo,
        GetParameterValue,
        SetParameterValue,
        ConvertToNormalizedParameterValue,
        ConvertFromNormalizedParameterValue,
        ConstrainParameterValue,
        PrepareToProcess,
        Process,
        GetNumInputChannels,
        GetNumOutputChannels,
        ProcessMidiEvent,
        ProcessClockEvent,
        Count,
    };
    using Function = void (*)();

    ExternalModule(const char* name, const char* directory);

    bool isValid() const { return valid_; }
    /// Where the module would be loaded from.
    String path() const;

    /// The handle of a new object of the module; null from a module without that entry point.
    void* createExternal() const;

    /// The entry point of that name, or `dummyExtFunction`.
    Function getExtFunction(const char* name) const;

    /// Calls an entry point. One that the module lacks gives 0, null or nothing.
    template <typename Result, typename... Arguments>
    Result call(Entry entry, Arguments... arguments) const {
        const Function function = functions_[static_cast<size_t>(entry)];
        if (function == dummyExtFunction) return Result();
        return reinterpret_cast<Result (*)(Arguments...)>(function)(arguments...);
    }

private:
    static bool open(const String& /*path*/) { return false; }
    void getExtFunctions();

    std::array<Function, static_cast<size_t>(Entry::Count)> functions_{};
    String name_;
    String directory_;
    Function (*lookUpSymbol_)(const char* name) = nullptr;  ///< Provided by a module that was opened.
    bool valid_;
};

/// Every module asked for so far, by name. Defined in KIVO.cpp.
extern StringMap<std::shared_ptr<ExternalModule>> loadedExternals;

}  // namespace KIVO
