#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/data_view.h"
#include "modules/data_ref_indices.h"
#include "modules/startup_queue.h"
#include "modules/table_patcher.h"
#include "modules/vector_math.h"

namespace KIVO::voice {

/// The base of the eleven modules. A module adds its table of parameters and its signal path, `perform`.
///
/// Only the voice enters a module. It sets one up [main] in this order: `linkEngineAndParent`, `initialize`,
/// `assignParameterOffset`, `initializeObjects`, `allocateDataRefs`, `startup`; the rest is [audio].
/// A parameter that changes between two blocks holds for the whole of the second.
class Module : public TablePatcher {
public:
    Module(const char* name, std::span<const ParameterSpec> table, size_t numInputs, size_t numOutputs);

    /// As it stands in ids and presets.
    const char* name() const { return name_; }

    void linkEngineAndParent(EngineInterface* engine, PatcherInterface* parent);
    PatcherInterface* getPatcher() const { return parent_; }

    /// The voice's index of this module's first parameter.
    void assignParameterOffset(ParameterIndex offset) { parameterOffset = offset; }

    void initialize() final { bindViews(); }
    using TablePatcher::initialize;

    /// Seeds the module's random generators.
    virtual void initializeObjects() {}
    /// Sizes those of the voice's data references that the module works in.
    virtual void allocateDataRefs() {}

    /// Queues every parameter to be announced.
    void startup(StartupQueue& queue);
    void scheduleParamInit(StartupQueue& queue, size_t row, size_t order) const;

    void sendParameter(ParameterIndex index, bool ignoreValue) final;
    const char* resolveTag(Tag /*tag*/) const final { return nullptr; }
    void processDataViewUpdate(DataRefIndex index, Milliseconds time) final;

    void updateTime(Milliseconds time) final;
    /// The sample of the block that is nearest to `currentTime`.
    std::int64_t sampleOffset() const { return sampleOffset_; }
    /// The frames of all blocks played so far.
    std::uint64_t processedSamples() const { return processedSamples_; }

    void prepareToProcess(double sampleRate, size_t maxBlockSize, bool force) final;

    /// Plays the module by itself. The voice instead calls `perform` for each pass, and then `finishBlock`.
    void process(const double* const* inputs, size_t numInputs, double* const* outputs, size_t numOutputs,
                 size_t frames) final;
    void finishBlock(Milliseconds start, size_t frames);

protected:
    /// Calls `bind` for each view that the module has.
    virtual void bindViews() {}

    /// Puts the view on one of the voice's data references and keeps it up to date.
    void bind(Float32View& view, DataRefIndex index);
    void bind(Float64View& view, DataRefIndex index);

private:
    /// Runs after every block: state that NaN or infinity has got into starts again from its initial value,
    /// so that one bad sample does not silence the voice for good.
    virtual void recover() {}

    const char* name_;
    PatcherInterface* parent_ = nullptr;
    ParameterIndex parameterOffset = 0;
    size_t blockSize_ = 0;
    std::int64_t sampleOffset_ = 0;
    std::uint64_t processedSamples_ = 0;
    std::vector<Float32View> float32Views_;
    std::vector<Float64View> float64Views_;
};

inline void Module::finishBlock(Milliseconds start, size_t frames) {
    TablePatcher::updateTime(start);
    blockSize_ = frames;
    sampleOffset_ = 0;
    processedSamples_ += frames;
    recover();
}

}  // namespace KIVO::voice
