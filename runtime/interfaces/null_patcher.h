/*
 * Lets an engine run without a real patcher, so that it need not test for null before each call.
 * The counts of parameters, MIDI ports, inputs and data references are zero, and the event
 * handlers do nothing. The only state is the sample rate and block size, stored by
 * `prepareToProcess` and handed back by the getters. `process` still has work to do: it overwrites
 * the output buffers with silence.
 */
#pragma once

#include "interfaces/patcher_interface.h"

namespace KIVO {

/// The patcher of an engine that has none: two silent outputs, no parameters, deaf to every event.
class NullPatcher : public PatcherInterfaceImpl {
public:
    size_t getNumParameters() const override { return 0; }
    const char* getParameterName(ParameterIndex) const override { return ""; }
    const char* getParameterId(ParameterIndex) const override { return ""; }
    // Leaves the record as the caller set it up, so a default-constructed `ParameterInfo` keeps
    // its defaults.
    void getParameterInfo(ParameterIndex, ParameterInfo*) const override {}
    double getParameterValue(ParameterIndex) const override { return 0; }
    void setParameterValue(ParameterIndex, double, Milliseconds) override {}
    // Both conversions give 0 whatever the input, so the inherited `getParameterNormalized` gives
    // 0 too.
    double convertToNormalizedParameterValue(ParameterIndex, double) const override { return 0; }
    double convertFromNormalizedParameterValue(ParameterIndex, double) const override { return 0; }
    // There is no range to hold the value to, so it comes back unchanged.
    double constrainParameterValue(ParameterIndex, double value) const override { return value; }

    size_t getNumMidiInputPorts() const override { return 0; }
    size_t getNumMidiOutputPorts() const override { return 0; }
    size_t getNumInputChannels() const override { return 0; }
    size_t getNumOutputChannels() const override { return 2; }
    size_t getNumSignalInParameters() const override { return 0; }
    size_t getNumSignalOutParameters() const override { return 0; }
    size_t getProbingChannels(unsigned int) const override { return 0; }

    // Allocates nothing and has no set-up to repeat, so the force flag is left unnamed.
    void prepareToProcess(double sampleRate, size_t maxBlockSize, bool) override {
        sampleRate_ = sampleRate;
        maxBlockSize_ = maxBlockSize;
    }
    void process(const double* const*, size_t, double* const* outputs, size_t numOutputs,
                 size_t frames) override {
        // Without this the outputs would keep whatever the buffers held before. It clears as many
        // channels as the caller passes, even if that is not the two reported by
        // `getNumOutputChannels`.
        clearSignals(outputs, 0, numOutputs, frames);
    }
    size_t getMaxBlockSize() const override { return maxBlockSize_; }
    double getSampleRate() const override { return sampleRate_; }
    // `process` takes any number of frames, so the engine need not collect full blocks.
    bool hasFixedVectorSize() const override { return false; }

    // Writes nothing, so a successor has nothing to take over from this patcher.
    void getState(PatcherStateInterface&) override {}
    DataRefIndex getNumDataRefs() const override { return 0; }
    // Null is the answer for an index out of range, and with a count of 0 every index is out of
    // range.
    DataRef* getDataRef(DataRefIndex) override { return nullptr; }
    const char* resolveTag(Tag) const override { return ""; }

    void processMidiEvent(Milliseconds, int, const std::uint8_t*, size_t) override {}
    void processClockEvent(Milliseconds, ClockIndex, bool, double) override {}
    void processNormalizedParameterEvent(ParameterIndex, double, Milliseconds) override {}
    void processParameterEvent(ParameterIndex, double, Milliseconds) override {}
    void processOutletEvent(EngineLink*, size_t, double, Milliseconds) override {}
    void processOutletAtCurrentTime(EngineLink*, size_t, double) override {}
    void processDataViewUpdate(DataRefIndex, Milliseconds) override {}
    void processNumMessage(Tag, Tag, Milliseconds, double) override {}
    void processListMessage(Tag, Tag, Milliseconds, const listbase<double>&) override {}
    void processBangMessage(Tag, Tag, Milliseconds) override {}
    void processTempoEvent(Milliseconds, double) override {}
    void processTransportEvent(Milliseconds, TransportState) override {}
    void processBeatTimeEvent(Milliseconds, double) override {}
    void processTimeSignatureEvent(Milliseconds, int, int) override {}

private:
    // Both read as 0 until the first `prepareToProcess`.
    double sampleRate_ = 0;
    size_t maxBlockSize_ = 0;
};

}  // namespace KIVO
