#pragma once

#include <memory>

#include "externals/external_base.h"
#include "externals/external_module.h"

namespace KIVO {

/// Makes an object of a module look like any other processor: each operation calls the module's entry
/// point of the same name with the object's handle. Whoever runs it links it to an engine first.
class ExternalLoader final : public ExternalBase {
public:
    /// [main] Loaders of one name share one module, from the directory that the first of them gave.
    ExternalLoader(const char* unused, const char* name, const char* directory);

    const ExternalModule& module() const { return *module_; }

    size_t getNumParameters() const override { return call<size_t>(Entry::GetNumParameters); }
    const char* getParameterName(ParameterIndex index) const override {
        return call<const char*>(Entry::GetParameterName, index);
    }
    const char* getParameterId(ParameterIndex index) const override {
        return call<const char*>(Entry::GetParameterId, index);
    }
    void getParameterInfo(ParameterIndex index, ParameterInfo* info) const override {
        call<void>(Entry::GetParameterInfo, index, info);
    }
    double getParameterValue(ParameterIndex index) const override {
        return call<double>(Entry::GetParameterValue, index);
    }
    void setParameterValue(ParameterIndex index, double value, Milliseconds time) override {
        call<void>(Entry::SetParameterValue, index, value, time);
    }
    double convertToNormalizedParameterValue(ParameterIndex index, double value) const override {
        return call<double>(Entry::ConvertToNormalizedParameterValue, index, value);
    }
    double convertFromNormalizedParameterValue(ParameterIndex index, double normalized) const override {
        return call<double>(Entry::ConvertFromNormalizedParameterValue, index, normalized);
    }
    double constrainParameterValue(ParameterIndex index, double value) const override {
        return call<double>(Entry::ConstrainParameterValue, index, value);
    }

    /// Gives the module this loader, as the context of the host functions.
    void initialize() override { call<void>(Entry::Initialize, this); }
    size_t getNumMidiInputPorts() const override { return call<size_t>(Entry::GetNumMidiInputPorts); }
    size_t getNumMidiOutputPorts() const override { return call<size_t>(Entry::GetNumMidiOutputPorts); }
    size_t getNumInputChannels() const override { return call<size_t>(Entry::GetNumInputChannels); }
    size_t getNumOutputChannels() const override { return call<size_t>(Entry::GetNumOutputChannels); }

    void prepareToProcess(double sampleRate, size_t maxBlockSize, bool force) override {
        call<void>(Entry::PrepareToProcess, sampleRate, maxBlockSize, force);
    }
    void process(const double* const* inputs, size_t numInputs, double* const* outputs, size_t numOutputs,
                 size_t frames) override {
        call<void>(Entry::Process, inputs, numInputs, outputs, numOutputs, frames);
    }
    void processMidiEvent(Milliseconds time, int port, const std::uint8_t* data, size_t length) override {
        call<void>(Entry::ProcessMidiEvent, time, port, data, length);
    }
    void processClockEvent(Milliseconds time, ClockIndex clock, bool hasValue, double value) override {
        call<void>(Entry::ProcessClockEvent, time, clock, hasValue, value);
    }

private:
    using Entry = ExternalModule::Entry;

    template <typename Result, typename... Arguments>
    Result call(Entry entry, Arguments... arguments) const {
        return module_->call<Result>(entry, handle_, arguments...);
    }

    std::shared_ptr<ExternalModule> module_;
    void* handle_;
};

}  // namespace KIVO

/// [main] A new loader, which the caller owns.
extern "C" KIVO_EXPORT KIVO::ExternalLoader* ExternalLoaderFactory(const char* unused, const char* name,
                                                                   const char* directory);
