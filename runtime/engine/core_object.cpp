/*
 * Passes the host's calls on to an engine that it owns, by two routes. Parameter values, messages
 * and queued presets become events in the core object's own interface and wait there until the
 * engine takes them in. Processing, synchronous presets, external data and patcher changes go
 * straight to the engine. A caller that mixes the two routes must apply the queued events first
 * where order matters.
 */
#include "engine/core_object.h"

#include <utility>

#include "engine/engine.h"

namespace KIVO {

CoreObject::CoreObject(PatcherPtr patcher, EventHandler* handler) {
    // The engine comes first, since both the queued interface and setPatcher call into it.
    initializeEngine(handler);
    setPatcher(std::move(patcher));
}

// Defined here because the header only forward-declares Engine, and unique_ptr needs the complete
// type to delete it. Members are destroyed in reverse order, so interface_ goes before the engine
// that made it.
CoreObject::~CoreObject() = default;

void CoreObject::initializeEngine(EventHandler* handler) {
    engine_ = std::make_unique<Engine>();
    // The concurrent kind, since setParameterValue and scheduleEvent may be called from several
    // threads at once.
    interface_ = createParameterInterface(ParameterEventInterface::Type::AsyncConcurrent, handler);
}

const PatcherInterface& CoreObject::patcher() const {
    // The reference is good only until setPatcher replaces the patcher, so it must not be kept
    // beyond that.
    return engine_->getPatcher();
}

bool CoreObject::prepareToProcess(double sampleRate, size_t maxBlockSize, bool force) {
    return engine_->prepareToProcess(sampleRate, maxBlockSize, force);
}

void CoreObject::process(const double* const* inputs, size_t numInputs, double* const* outputs,
                         size_t numOutputs, size_t frames, const MidiEventList* midiInput,
                         MidiEventList* midiOutput) {
    engine_->process(inputs, numInputs, outputs, numOutputs, frames, midiInput, midiOutput);
}

void CoreObject::applyQueuedEvents() {
    engine_->applyQueuedEvents();
}

Milliseconds CoreObject::getCurrentTime() const {
    return engine_->getCurrentTime();
}

void CoreObject::setCurrentTime(Milliseconds time) {
    engine_->setCurrentTime(time);
}

size_t CoreObject::getProbingChannels(unsigned int outputIndex) const {
    return engine_->getProbingChannels(outputIndex);
}

std::int64_t CoreObject::getParameterIndexForID(const char* id) const {
    return engine_->getParameterIndexForID(id);
}

void CoreObject::setParameterValue(ParameterIndex index, double value, Milliseconds time) {
    interface_->setParameterValue(index, value, time);
}

void CoreObject::sendMessage(Tag tag, Tag objectId, Milliseconds time) {
    scheduleEvent(MessageEvent{tag, objectId, time, MessageEvent::Type::Bang});
}

void CoreObject::sendMessage(Tag tag, double number, Tag objectId, Milliseconds time) {
    scheduleEvent(MessageEvent{tag, objectId, time, MessageEvent::Type::Number, number});
}

void CoreObject::sendMessage(Tag tag, std::unique_ptr<listbase<double>> list, Tag objectId,
                             Milliseconds time) {
    // The 0 only fills the number's place, which comes before the list.
    scheduleEvent(MessageEvent{tag, objectId, time, MessageEvent::Type::List, 0, std::move(list)});
}

void CoreObject::scheduleEvent(EventVariant event) {
    interface_->scheduleEvent(std::move(event));
}

// When scheduleBehindQueued returns false it has not run its work at all, so the event is still
// whole and can be moved into the queue.
void CoreObject::scheduleEventBetweenBlocks(EventVariant event) {
    // While a patcher is being installed the queue keeps it.
    if (!engine_->scheduleBehindQueued(event)) scheduleEvent(std::move(event));
}

std::unique_ptr<ParameterEventInterface> CoreObject::createParameterInterface(
    ParameterEventInterface::Type type, EventHandler* handler) {
    return engine_->createParameterInterface(type, handler);
}

void CoreObject::getPreset(PresetCallback callback) {
    // Shares the interface of setParameterValue and sendMessage, which getPresetSync bypasses.
    scheduleEvent(PresetEvent{.type = PresetEvent::Type::Get, .callback = std::move(callback)});
}

void CoreObject::setPreset(std::unique_ptr<PatcherState> preset) {
    scheduleEvent(PresetEvent{.type = PresetEvent::Type::Set, .state = std::move(preset)});
}

std::shared_ptr<const PatcherState> CoreObject::getPresetSync() {
    return engine_->getPresetSync();
}

void CoreObject::setPresetSync(std::unique_ptr<PatcherState> preset) {
    engine_->setPresetSync(std::move(preset));
}

size_t CoreObject::getNumExternalDataRefs() const {
    return engine_->getNumExternalDataRefs();
}

const char* CoreObject::getExternalDataId(int position) const {
    // The position counts only the references that the host can fill, so it may differ from the
    // patcher's own index.
    return engine_->getExternalDataId(position);
}

ExternalDataInfo CoreObject::getExternalDataInfo(int position) const {
    return engine_->getExternalDataInfo(position);
}

void CoreObject::setExternalDataHandler(ExternalDataHandler* handler) {
    engine_->setExternalDataHandler(handler);
}

void CoreObject::setExternalData(const char* id, char* data, size_t bytes, DataType type,
                                 ExternalDataReleaser releaser) {
    engine_->setExternalData(id, data, bytes, type, std::move(releaser));
}

void CoreObject::releaseExternalData(const char* id) {
    engine_->releaseExternalData(id);
}

bool CoreObject::setPatcher(PatcherPtr patcher) {
    return engine_->setPatcher(std::move(patcher));
}

void CoreObject::setPatcherChangedHandler(PatcherChangedHandler* handler) {
    engine_->setPatcherChangedHandler(handler);
}

}  // namespace KIVO
