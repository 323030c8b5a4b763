#pragma once

#include <span>
#include <string>
#include <vector>

#include "interfaces/null_patcher.h"
#include "modules/parameter_table.h"
#include "modules/ports.h"

namespace KIVO::voice {

/// What the voice and its modules have in common: parameters that are the rows of a table, and blocks that
/// are played in passes. For everything else they start from the patcher that does nothing.
///
/// An index past the last parameter is ignored: it reads as 0, is named "bogus", and its conversions pass
/// the value through, a normalised one held between 0 and 1.
class TablePatcher : public NullPatcher {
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
    double getSampleRate() const final { return NullPatcher::getSampleRate(); }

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
    Milliseconds currentTime_ = 0;
};

}  // namespace KIVO::voice
