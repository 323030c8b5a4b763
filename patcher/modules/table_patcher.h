#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interfaces/patcher_interface.h"
#include "modules/parameter_table.h"
#include "modules/ports.h"

namespace KIVO::voice {

/// What the voice and its modules have in common: parameters that are the rows of a table, and blocks that
/// are played in passes. Neither has MIDI, probes or state to hand on, and each ignores the events that it
/// does not take up itself.
///
/// An index past the last parameter is ignored: it reads as 0, is named "bogus", and its conversions pass
/// the value through, a normalised one held between 0 and 1.
class TablePatcher : public PatcherInterfaceImpl {
public:
    /// `idPrefix` stands before each row's name in its id.
    TablePatcher(const std::string& idPrefix, std::span<const ParameterSpec> table, size_t numInputs,
                 size_t numOutputs);
    TablePatcher(const TablePatcher&) = delete;
    TablePatcher& operator=(const TablePatcher&) = delete;

    size_t getNumParameters() const final { return parameters_.size(); }
    const char* getParameterName(ParameterIndex index) const final;
    const char* getParameterId(ParameterIndex index) const final;
    void getParameterInfo(ParameterIndex index, ParameterInfo* info) const final;
    double getParameterValue(ParameterIndex index) const final;
    void setParameterValue(ParameterIndex index, double value, Milliseconds time) final;
    double convertToNormalizedParameterValue(ParameterIndex index, double value) const final;
    double convertFromNormalizedParameterValue(ParameterIndex index, double normalized) const final;
    double constrainParameterValue(ParameterIndex index, double value) const final;

    /// [any] Null past the last parameter.
    const ParameterSpec* getParameterSpec(ParameterIndex index) const;
    /// [any] Where the value is kept, for a reader that looks at it every block. Null past the last
    /// parameter.
    const double* findParameterValue(ParameterIndex index) const;

    /// Writes one sub-state for each row of the own table, with its number under "value".
    void getPreset(PatcherStateInterface& preset) override;
    /// Sets every row for which the tree holds such a number, and allocates nothing.
    void applyPreset(const PatcherStateInterface& preset);

    void processParameterEvent(ParameterIndex index, double value, Milliseconds time) final;
    void processNormalizedParameterEvent(ParameterIndex index, double normalized, Milliseconds time) final;
    void processOutletEvent(EngineLink* sender, size_t outlet, double value, Milliseconds time) final;

    /// Every handler of a timed event starts with this.
    virtual void updateTime(Milliseconds time) { currentTime_ = time; }
    Milliseconds currentTime() const { return currentTime_; }

    size_t getNumInputChannels() const final { return numInputs_; }
    size_t getNumOutputChannels() const final { return numOutputs_; }
    size_t getNumMidiInputPorts() const final { return 0; }
    size_t getNumMidiOutputPorts() const final { return 0; }
    size_t getNumSignalInParameters() const final { return 0; }
    size_t getNumSignalOutParameters() const final { return 0; }
    size_t getProbingChannels(unsigned int /*outputIndex*/) const final { return 0; }

    /// Notes the rate and the size. Until it is called the rate is 44100 Hz.
    void prepareToProcess(double sampleRate, size_t maxBlockSize, bool force) override;
    double getSampleRate() const final { return sampleRate_; }
    size_t getMaxBlockSize() const final { return maxBlockSize_; }
    bool hasFixedVectorSize() const final { return false; }

    void getState(PatcherStateInterface& /*state*/) final {}
    DataRefIndex getNumDataRefs() const override { return 0; }
    DataRef* getDataRef(DataRefIndex /*index*/) override { return nullptr; }

    // Events that are ignored unless a patcher takes them up.
    void processMidiEvent(Milliseconds /*time*/, int /*port*/, const std::uint8_t* /*data*/,
                          size_t /*length*/) override {}
    void processClockEvent(Milliseconds /*time*/, ClockIndex /*clock*/, bool /*hasValue*/,
                           double /*value*/) override {}
    void processOutletAtCurrentTime(EngineLink* /*sender*/, size_t /*outlet*/, double /*value*/) override {}
    void processDataViewUpdate(DataRefIndex /*index*/, Milliseconds /*time*/) override {}
    void processNumMessage(Tag /*tag*/, Tag /*objectId*/, Milliseconds /*time*/, double /*number*/) override {
    }
    void processListMessage(Tag /*tag*/, Tag /*objectId*/, Milliseconds /*time*/,
                            const listbase<double>& /*list*/) override {}
    void processBangMessage(Tag /*tag*/, Tag /*objectId*/, Milliseconds /*time*/) override {}
    void processTempoEvent(Milliseconds /*time*/, double /*beatsPerMinute*/) override {}
    void processTransportEvent(Milliseconds /*time*/, TransportState /*state*/) override {}
    void processBeatTimeEvent(Milliseconds /*time*/, double /*beats*/) override {}
    void processTimeSignatureEvent(Milliseconds /*time*/, int /*numerator*/, int /*denominator*/) override {}

    /// Plays one pass of 1 to `kPassFrames` frames. No output is also an input.
    virtual void perform(const Inputs& in, const Outputs& out, size_t frames) = 0;

protected:
    /// The setter of every row: clamps, stores and reports. NaN keeps the value that was there.
    virtual void param_value_set(size_t row, double value);

    template <const auto& Table>
    Operands<Table> operands() const {
        return Operands<Table>(values_.data());
    }

    /// Lists another patcher's parameters behind those that are listed already.
    void adoptParameters(const TablePatcher& other);

    /// The host's side of a block: its pointers, of which any may be missing or null.
    struct Block {
        std::span<const double* const> inputs;
        std::span<double* const> outputs;
        size_t frames;
    };

    /// Cuts the block into passes and has `perform` play them, through one signal for each input and output.
    /// A missing input is silent and a missing output is dropped. An output may be an input's memory.
    void processInPasses(const Block& block, std::span<Signal> inputs, std::span<Signal> outputs);

private:
    struct Parameter {
        const ParameterSpec* spec;
        const char* id;
        TablePatcher* owner;
        size_t row;
    };

    const Parameter* find(ParameterIndex index) const {
        return index < parameters_.size() ? &parameters_[index] : nullptr;
    }

    std::span<const ParameterSpec> table_;
    std::vector<std::string> ids_;
    std::vector<double> values_;
    std::vector<double> lastValues_;  ///< As the engine last heard of them through `presetTouched`.
    std::vector<Parameter> parameters_;
    size_t numInputs_, numOutputs_;
    double sampleRate_ = 0;
    size_t maxBlockSize_ = 0;
    Milliseconds currentTime_ = 0;
};

}  // namespace KIVO::voice
