#pragma once

#include <algorithm>

#include "interfaces/parameter_interface.h"

namespace KIVO {

/// Parameters, signal channels and MIDI ports.
class BaseInterface : public ParameterInterface {
public:
    virtual void initialize() {}
    virtual size_t getNumMidiInputPorts() const = 0;
    virtual size_t getNumMidiOutputPorts() const = 0;
    virtual size_t getNumInputChannels() const = 0;
    virtual size_t getNumOutputChannels() const = 0;
};

/// Anything that turns blocks of samples into blocks of samples.
class ProcessInterface : public BaseInterface {
public:
    /// May allocate. With `force` the set-up is redone even when rate and size are as before.
    virtual void prepareToProcess(double sampleRate, size_t maxBlockSize, bool force) = 0;

    /// [audio] One pointer a channel, each to `frames` samples.
    virtual void process(const double* const* inputs, size_t numInputs, double* const* outputs,
                         size_t numOutputs, size_t frames) = 0;
};

class ProbingInterface {
public:
    virtual ~ProbingInterface() = default;
    virtual size_t getProbingChannels(unsigned int outputIndex) const = 0;
};

/// Silences the signals from `first` up to, but not including, `end`.
inline void clearSignals(double* const* signals, size_t first, size_t end, size_t frames) {
    if (frames == 0) return;
    for (size_t i = first; i < end; ++i) std::fill_n(signals[i], frames, 0.0);
}

}  // namespace KIVO
