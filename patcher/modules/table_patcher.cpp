/*
 * Keeps a value for each row of a parameter table and feeds the host's blocks to `perform` in
 * short passes. Lookups by index go through `parameters_`, whose entries point at the patcher that
 * holds the value, so adopted rows are reached like own ones. Direct sets and presets both end in
 * `param_value_set` of the owner, which clamps, reports and notes changes.
 */
#include "modules/table_patcher.h"

#include <algorithm>

#include "modules/vector_math.h"
#include "state/patcher_state_interface.h"

namespace KIVO::voice {
namespace {

constexpr double kRateUntilPrepared = 44100;
constexpr const char* kNoSuchParameter = "bogus";
constexpr const char* kValueKey = "value";

constexpr Samples silentInputBuffer{};

}  // namespace

TablePatcher::TablePatcher(const std::string& idPrefix, std::span<const ParameterSpec> table,
                           size_t numInputs, size_t numOutputs)
    : table_(table), lastValues_(table.size()), numInputs_(numInputs), numOutputs_(numOutputs) {
    for (const ParameterSpec& spec : table) {
        ids_.push_back(idPrefix + spec.name);
        values_.push_back(spec.initial);
    }
    // A second loop, because the entries keep `c_str()` pointers into `ids_`: growing that vector
    // could move short strings and leave the pointers dangling.
    for (size_t row = 0; row < table.size(); ++row) {
        parameters_.push_back({&table[row], ids_[row].c_str(), this, row});
    }
    // Named with its class because no override of a derived class can run during construction.
    TablePatcher::prepareToProcess(kRateUntilPrepared, 0, false);
}

void TablePatcher::prepareToProcess(double sampleRate, size_t maxBlockSize, bool /*force*/) {
    sampleRate_ = sampleRate;
    maxBlockSize_ = maxBlockSize;
}

// The copied entries still point to the other patcher's ids and values, so it must outlive this
// one. Rows that it adopts later are not picked up. Appending keeps each own row's index equal to
// its row number.
void TablePatcher::adoptParameters(const TablePatcher& other) {
    parameters_.insert(parameters_.end(), other.parameters_.begin(), other.parameters_.end());
}

const ParameterSpec* TablePatcher::getParameterSpec(ParameterIndex index) const {
    const Parameter* parameter = find(index);
    return parameter ? parameter->spec : nullptr;
}

const char* TablePatcher::getParameterName(ParameterIndex index) const {
    const Parameter* parameter = find(index);
    return parameter ? parameter->spec->name : kNoSuchParameter;
}

const char* TablePatcher::getParameterId(ParameterIndex index) const {
    const Parameter* parameter = find(index);
    return parameter ? parameter->id : kNoSuchParameter;
}

// `enumValues` is carried over from the caller's struct, and an unknown index leaves the whole
// struct as it was.
void TablePatcher::getParameterInfo(ParameterIndex index, ParameterInfo* info) const {
    if (const ParameterSpec* spec = getParameterSpec(index)) {
        *info = {.minimum = spec->minimum,
                 .maximum = spec->maximum,
                 .initialValue = spec->initial,
                 .enumValues = info->enumValues};
    }
}

const double* TablePatcher::findParameterValue(ParameterIndex index) const {
    const Parameter* parameter = find(index);
    return parameter ? &parameter->owner->values_[parameter->row] : nullptr;
}

double TablePatcher::getParameterValue(ParameterIndex index) const {
    const double* value = findParameterValue(index);
    return value ? *value : 0;
}

void TablePatcher::setParameterValue(ParameterIndex index, double value, Milliseconds time) {
    updateTime(time);
    if (const Parameter* parameter = find(index)) {
        // The owner's clock must be right before its setter runs, since the setter is given no
        // time.
        if (parameter->owner != this) parameter->owner->updateTime(time);
        parameter->owner->param_value_set(parameter->row, value);
    }
}

void TablePatcher::param_value_set(size_t row, double value) {
    // `row` can serve as an index here because own rows come first in `parameters_`.
    if (!std::isnan(value)) values_[row] = constrainParameterValue(row, value);
    sendParameter(row, false);
    // Compared after clamping: with a maximum of 1, setting 5 on a row that last stood at 1 is
    // reported but does not touch the preset.
    if (values_[row] != lastValues_[row]) {
        getEngine()->presetTouched();
        lastValues_[row] = values_[row];
    }
}

double TablePatcher::constrainParameterValue(ParameterIndex index, double value) const {
    const ParameterSpec* spec = getParameterSpec(index);
    return spec ? clamp(value, spec->minimum, spec->maximum) : value;
}

double TablePatcher::convertToNormalizedParameterValue(ParameterIndex index, double value) const {
    const ParameterSpec* spec = getParameterSpec(index);
    // In a range of 20 to 220, 70 becomes 50 / 200 = 0.25, and
    // `convertFromNormalizedParameterValue` turns that back into 70.
    return spec ? (constrainParameterValue(index, value) - spec->minimum) / (spec->maximum - spec->minimum)
                : value;
}

double TablePatcher::convertFromNormalizedParameterValue(ParameterIndex index, double normalized) const {
    const ParameterSpec* spec = getParameterSpec(index);
    const double share = clamp(normalized, 0, 1);
    return spec ? spec->minimum + share * (spec->maximum - spec->minimum) : share;
}

// Adopted rows are left to their owner, and the keys are bare names without the id prefix.
void TablePatcher::getPreset(PatcherStateInterface& preset) {
    for (size_t row = 0; row < table_.size(); ++row) {
        preset.getSubState(table_[row].name).add(kValueKey, values_[row]);
    }
}

void TablePatcher::applyPreset(const PatcherStateInterface& preset) {
    for (size_t row = 0; row < table_.size(); ++row) {
        const PatcherStateInterface* entry = preset.findSubState(table_[row].name);
        // Goes through the setter, so stored numbers are clamped and reported too; a row without
        // an entry keeps its value.
        if (const double* value = entry ? entry->findFloat(kValueKey) : nullptr) param_value_set(row, *value);
    }
}

void TablePatcher::processParameterEvent(ParameterIndex index, double value, Milliseconds time) {
    setParameterValue(index, value, time);
}

void TablePatcher::processNormalizedParameterEvent(ParameterIndex index, double normalized,
                                                   Milliseconds time) {
    setParameterValueNormalized(index, normalized, time);
}

void TablePatcher::processOutletEvent(EngineLink* sender, size_t outlet, double value, Milliseconds time) {
    updateTime(time);
    processOutletAtCurrentTime(sender, outlet, value);
}

// The spans must hold at least `numInputs_` and `numOutputs_` signals. A block of 150 frames is
// played as 64, 64 and 22; an empty one never reaches `perform`.
void TablePatcher::processInPasses(const Block& block, std::span<Signal> inputs, std::span<Signal> outputs) {
    Inputs in;
    Outputs out;
    for (size_t k = 0; k < numInputs_; ++k) in.signals[k] = &inputs[k];
    for (size_t k = 0; k < numOutputs_; ++k) out.signals[k] = &outputs[k];

    for (size_t done = 0; done < block.frames; done += kPassFrames) {
        const size_t frames = std::min(kPassFrames, block.frames - done);
        // All inputs of the pass are copied before any output is written, which is what lets the
        // host use one buffer for both.
        for (size_t k = 0; k < numInputs_; ++k) {
            const bool given = k < block.inputs.size() && block.inputs[k];
            inputs[k].load(given ? block.inputs[k] + done : silentInputBuffer.data(), frames);
        }
        perform(in, out, frames);
        // The host may pass fewer or more output pointers than there are channels; only the
        // channels that both have are stored.
        for (size_t k = 0; k < std::min(numOutputs_, block.outputs.size()); ++k) {
            if (block.outputs[k]) outputs[k].store(block.outputs[k] + done, frames);
        }
    }
}

}  // namespace KIVO::voice
