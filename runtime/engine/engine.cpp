/*
 * Guards the engine core so that a patcher can be replaced while audio goes on calling. Work that
 * runs the core passes through runUnlessLocked, which counts it in and refuses it while locked_ is
 * set. setPatcher sets locked_, waits for the count to reach zero and only then installs. Queued
 * interfaces start and stop through a service queue, which is handled before a block, before
 * queued events are applied and before an install.
 */
#include "engine/engine.h"

#include <utility>

#include "parameters/parameter_interface_async.h"
#include "support/scope_exit.h"

namespace KIVO {

Engine::Engine(std::chrono::nanoseconds installTimeout)
    : externalData_([this](DataRefIndex index) { scheduleDataRefUpdate(index); }),
      installTimeout_(installTimeout) {}

Engine::~Engine() {
    for (const auto& interface : registry_) interface->deactivate();
}

bool Engine::runUnlessLocked(auto work) {
    if (locked_) return false;
    ++inProcess_;
    const ScopeExit leave([&] { --inProcess_; });
    // Checked again once counted in. setPatcher sets locked_ and then reads inProcess_, while this
    // raises inProcess_ and then reads locked_, so at least one side sees the other. With the
    // first check alone, a lock set just before the increment would go unseen and work could run
    // during an install.
    if (locked_) return false;
    work();
    return true;
}

bool Engine::prepareToProcess(double sampleRate, size_t maxBlockSize, bool force) {
    return runUnlessLocked([&] { EngineCore::prepareToProcess(sampleRate, maxBlockSize, force); });
}

void Engine::process(const double* const* inputs, size_t numInputs, double* const* outputs, size_t numOutputs,
                     size_t frames, const MidiEventList* midiInput, MidiEventList* midiOutput) {
    runUnlessLocked([&] {
        // Relaxed order is enough, as insideProcessThread only has to recognise the calling
        // thread's own store. The empty id set afterwards matches no running thread.
        processThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
        const ScopeExit forget([&] { processThread_.store({}, std::memory_order_relaxed); });
        handleServiceQueue();
        EngineCore::process(inputs, numInputs, outputs, numOutputs, frames, midiInput, midiOutput);
    });
}

bool Engine::insideProcessThread() const {
    return processThread_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void Engine::applyQueuedEvents() {
    runUnlessLocked([&] {
        handleServiceQueue();
        EngineCore::applyQueuedEvents();
    });
}

bool Engine::scheduleBehindQueued(EventVariant& event) {
    return runUnlessLocked([&] {
        handleServiceQueue();
        EngineCore::scheduleBehindQueued(event);
    });
}

std::shared_ptr<const PatcherState> Engine::getPresetSync() {
    std::shared_ptr<const PatcherState> preset;
    if (!runUnlessLocked([&] { preset = EngineCore::getPresetSync(); })) {
        preset = std::make_shared<PatcherState>();
    }
    return preset;
}

void Engine::setPresetSync(std::unique_ptr<PatcherState> preset) {
    runUnlessLocked([&] { EngineCore::setPresetSync(std::move(preset)); });
}

bool Engine::setPatcher(PatcherPtr&& patcher) {
    locked_ = true;
    // Unlocks on every way out, a timeout or an exception included. After a timeout the old
    // patcher is still in place.
    const ScopeExit unlock([&] { locked_ = false; });
    if (!waitUntilIdle()) return false;

    const bool given = patcher != nullptr;
    install(std::move(patcher));
    return given;
}

bool Engine::waitUntilIdle() const {
    const auto deadline = std::chrono::steady_clock::now() + installTimeout_;
    // A call from within a block would wait for itself here until the deadline, since its own
    // count stays in inProcess_.
    while (inProcess_ != 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

void Engine::install(PatcherPtr patcher) {
    handleServiceQueue();

    // State and settings are read now, as the old patcher cannot be asked once replacePatcher has
    // run.
    PatcherState state;
    getPatcher().getState(state);
    const double sampleRate = getPatcher().getSampleRate();
    const size_t maxBlockSize = getPatcher().getMaxBlockSize();

    // The old patcher is gone even when the new one throws, and nothing may go on pointing into it. The
    // lenders get back what its references let go of once every mirror is whole and the lock is free.
    std::vector<MemoryToGiveBack> letGo;
    runAndFinish(
        [&] {
            // A set of external data on another thread waits until the mirrors point into the new patcher.
            const std::lock_guard mirrors(externalData_.mirrorsMutex());
            runAndFinish([&] { replacePatcher(std::move(patcher), state); },
                         [&] {
                             letGo = updateExternalDataRefs();
                             refreshParameterInterfaces();
                             if (sampleRate != 0 || maxBlockSize != 0) {
                                 // The core's version is called directly, because this class's own
                                 // is refused while locked_ is set.
                                 EngineCore::prepareToProcess(sampleRate, maxBlockSize, false);
                             }
                         });
        },
        [&] {
            for (const MemoryToGiveBack& memory : letGo) memory.giveBack();
        });
    // When setPatcher leads here locked_ is still set, so a handler that calls prepareToProcess
    // from this callback gets false.
    if (patcherChangedHandler_) patcherChangedHandler_->patcherChanged();
}

std::unique_ptr<ParameterEventInterface> Engine::createParameterInterface(Type type, EventHandler* handler) {
    if (type == Type::AsyncReaderWriter || type == Type::AsyncConcurrent) {
        return std::make_unique<ParameterInterfaceAsync>(*this, handler, type);
    }
    return EngineCore::createParameterInterface(type, handler);
}

void Engine::registerAsyncParameterInterface(std::shared_ptr<ParameterEventInterfaceImpl> interface) {
    const std::lock_guard lock(registryMutex_);
    clearInactiveParameterInterfaces();
    registry_.push_back(std::move(interface));
}

void Engine::clearInactiveParameterInterfaces() {
    // The caller holds registryMutex_. Interfaces switched off in handleServiceQueue stay listed
    // until the next registration, so the registry does not let go of them on the audio thread.
    std::erase_if(registry_, [](const auto& interface) { return !interface->isActive(); });
}

void Engine::queueServiceEvent(ServiceNotification notification) {
    // Keeps queueing threads apart; handleServiceQueue does not take this lock. The notice is
    // raised last, so that whoever sees it also finds the notification.
    const std::lock_guard lock(serviceMutex_);
    serviceQueue_.enqueue(notification);
    serviceQueued_.raise();
}

void Engine::handleServiceQueue() {
    if (!serviceQueued_.take()) return;
    for (ServiceNotification notification; serviceQueue_.dequeue(notification);) {
        if (notification.type == ServiceNotification::Type::StartServing) {
            startServing(notification.interface);
            // It may have queued events before it was served.
            noteQueuedEvent();
        } else if (notification.type == ServiceNotification::Type::StopServing) {
            stopServing(notification.interface);
            // Comes last, since a registration on another thread may drop an inactive interface
            // from registry_.
            notification.interface->deactivate();
        }
    }
}

const char* Engine::getExternalDataId(int position) const {
    const ExternalDataRef* mirror = externalData_.at(position);
    return mirror ? mirror->getId() : "";
}

ExternalDataInfo Engine::getExternalDataInfo(int position) const {
    const ExternalDataRef* mirror = externalData_.at(position);
    return mirror ? mirror->getInfo() : ExternalDataInfo{};
}

void Engine::setExternalData(const char* id, char* data, size_t bytes, DataType type,
                             ExternalDataReleaser releaser) {
    externalData_.queueSet(id, data, bytes, type, std::move(releaser));
}

void Engine::updatePatcherEventTarget(const EventTarget* oldTarget, PatcherEventTarget* newTarget) {
    // Passing the pointer's address keeps a null new target distinct from the nullptr in
    // rescheduleEventTarget, which names no new target at all.
    scheduler().deferEventsOf(oldTarget, &newTarget);
}

void Engine::rescheduleEventTarget(const EventTarget* target) {
    scheduler().deferEventsOf(target, nullptr);
}

}  // namespace KIVO
