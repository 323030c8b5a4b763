/*
 * Connects a module to the voice around it. Parameter indices gain the module's offset on their
 * way out, data views are taken from the parent and refreshed when their data changes, and event
 * times become sample positions in the block. The parent has to be linked before a view is bound
 * or a parameter sent, and the offset assigned before startup queues the parameters.
 */
#include "modules/module.h"

#include <algorithm>
#include <array>

#include "support/truncate.h"

namespace KIVO::voice {

// The name goes in front of the parameter ids, as in "LFO/". Only its pointer is kept, so the text
// must outlive the module.
Module::Module(const char* name, std::span<const ParameterSpec> table, size_t numInputs, size_t numOutputs)
    : TablePatcher(std::string(name) + "/", table, numInputs, numOutputs), name_(name) {}

void Module::linkEngineAndParent(EngineInterface* engine, PatcherInterface* parent) {
    link(engine, parent);
    parent_ = parent;
}

void Module::startup(StartupQueue& queue) {
    updateTime(getEngine()->getCurrentTime());
    for (size_t row = 0; row < getNumParameters(); ++row) scheduleParamInit(queue, row, 0);
}

void Module::scheduleParamInit(StartupQueue& queue, size_t row, size_t order) const {
    queue.push(parameterOffset + row, order);
}

void Module::sendParameter(ParameterIndex index, bool ignoreValue) {
    parent_->sendParameter(parameterOffset + index, ignoreValue);
}

void Module::bind(Float32View& view, DataRefIndex index) {
    view = float32Views_.emplace_back(*parent_->getDataRef(index));
}

// processDataViewUpdate goes through this list, so a view that is not entered here would miss its
// updates.
void Module::bind(Float64View& view, DataRefIndex index) {
    view = float64Views_.emplace_back(*parent_->getDataRef(index));
}

// The views are refreshed where they stand, because this runs on the audio thread.
void Module::processDataViewUpdate(DataRefIndex index, Milliseconds time) {
    updateTime(time);
    const auto refresh = [index](const auto& views) {
        for (const auto& view : views) {
            // No early exit, since several views may be on the same data reference.
            if (view->dataRef->index == index) view->updateCachedSize();
        }
    };
    refresh(float32Views_);
    refresh(float64Views_);
}

void Module::updateTime(Milliseconds time) {
    TablePatcher::updateTime(time);
    const double samples = nearestWhole((time - getEngine()->getCurrentTime()) * getSampleRate() * 0.001);
    // At 48000 Hz, an event 2.5 ms ahead falls on sample 120, which a block of 64 limits to 63. A
    // late event gets 0, and so does any event while the block size is still 0, because the lower
    // limit is applied last.
    sampleOffset_ = std::max<std::int64_t>(
        0, std::min(truncateTo<std::int64_t>(samples), static_cast<std::int64_t>(blockSize_) - 1));
}

void Module::prepareToProcess(double sampleRate, size_t maxBlockSize, bool force) {
    // Compared before the base class takes the new settings. Until a block has been played, the
    // largest size stands in for its length.
    if (sampleRate != getSampleRate() || maxBlockSize != getMaxBlockSize()) blockSize_ = maxBlockSize;
    TablePatcher::prepareToProcess(sampleRate, maxBlockSize, force);
}

void Module::process(const double* const* inputs, size_t numInputs, double* const* outputs, size_t numOutputs,
                     size_t frames) {
    std::array<Signal, kMaxInputs> in;
    std::array<Signal, kMaxOutputs> out;
    processInPasses({{inputs, numInputs}, {outputs, numOutputs}, frames}, in, out);
    // Once for the whole block, after its last pass, because it sets the sample offset back to 0
    // and counts the frames.
    finishBlock(getEngine()->getCurrentTime(), frames);
}

}  // namespace KIVO::voice
