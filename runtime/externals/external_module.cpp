#include "externals/external_module.h"

#include <algorithm>

namespace KIVO {
namespace {

/// In the order of `ExternalModule::Entry`.
constexpr std::array kEntryNames = {
    "createExternal",
    "deleteExternal",
    "initialize",
    "getNumMidiInputPorts",
    "getNumMidiOutputPorts",
    "getNumParameters",
    "getParameterName",
    "getParameterId",
    "getParameterInfo",
    "getParameterValue",
    "setParameterValue",
    "convertToNormalizedParameterValue",
    "convertFromNormalizedParameterValue",
    "constrainParameterValue",
    "prepareToProcess",
    "process",
    "getNumInputChannels",
    "getNumOutputChannels",
    "processMidiEvent",
    "processClockEvent",
};
// Compares the counts only: two swapped names would still compile, and `call` would then reach the
// wrong function.
static_assert(kEntryNames.size() == static_cast<size_t>(ExternalModule::Entry::Count));

}  // namespace

void dummyExtFunction() {}

// `path()` reads `directory_` and `name_`, so both must stay declared before `valid_` in the
// class.
ExternalModule::ExternalModule(const char* name, const char* directory)
    : name_(name), directory_(directory), valid_(open(path())) {
    getExtFunctions();
}

String ExternalModule::path() const {
    String joined = directory_;
    joined.append("/");
    joined.append(name_.c_str());
    return joined;
}

void* ExternalModule::createExternal() const {
    void* handle = nullptr;
    call<void>(Entry::CreateExternal, &handle);
    return handle;
}

ExternalModule::Function ExternalModule::getExtFunction(const char* name) const {
    const Function function = lookUpSymbol_ ? lookUpSymbol_(name) : nullptr;
    return function ? function : dummyExtFunction;
}

void ExternalModule::getExtFunctions() {
    std::transform(kEntryNames.begin(), kEntryNames.end(), functions_.begin(),
                   [this](const char* name) { return getExtFunction(name); });
}

}  // namespace KIVO
