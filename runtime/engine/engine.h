#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "data/external_data_exchange.h"
#include "engine/engine_core.h"
#include "engine/patcher_changed_handler.h"
#include "engine/retired_presets.h"
#include "events/event_queue.h"

namespace KIVO {

/// Asks the audio thread to start or stop serving a queued parameter interface.
struct ServiceNotification {
    enum class Type : std::int32_t { StartServing = 1, StopServing = 2 };

    Type type = Type::StartServing;
    ParameterEventInterfaceImpl* interface = nullptr;
};

/// The engine core made safe for a host with threads: queued parameter interfaces, external data, and a
/// patcher that can be replaced while audio runs. The audio thread takes no lock. `CoreObject` is its
/// public face, and documents the operations that it passes on.
class Engine final : public EngineCore {
public:
    /// `installTimeout` is how long `setPatcher` waits for a running block.
    explicit Engine(std::chrono::nanoseconds installTimeout = std::chrono::seconds(10));
    ~Engine() override;

    /// [main] Locks blocks out, hands the old patcher's state and audio settings to the new one, and lets
    /// blocks in again. When the wait fails it gives false, and the patcher stays with the caller.
    bool setPatcher(PatcherPtr&& patcher) override;
    void setPatcherChangedHandler(PatcherChangedHandler* handler) { patcherChangedHandler_ = handler; }

    /// While a patcher is being installed these do nothing, and give false or an empty preset.
    bool prepareToProcess(double sampleRate, size_t maxBlockSize, bool force) override;
    void process(const double* const* inputs, size_t numInputs, double* const* outputs, size_t numOutputs,
                 size_t frames, const MidiEventList* midiInput, MidiEventList* midiOutput) override;
    void applyQueuedEvents() override;
    /// False, with the event left as it was, while a patcher is being installed.
    bool scheduleBehindQueued(EventVariant& event) override;
    std::shared_ptr<const PatcherState> getPresetSync() override;
    void setPresetSync(std::unique_ptr<PatcherState> preset) override;

    /// [any] Whether the caller is inside `process`.
    bool insideProcessThread() const;

    std::unique_ptr<ParameterEventInterface> createParameterInterface(Type type,
                                                                      EventHandler* handler) override;
    static constexpr size_t InitialActiveParameterInterfaces() { return 32; }

    /// [main] Shares the implementation until it is no longer served, and drops those that are not.
    void registerAsyncParameterInterface(std::shared_ptr<ParameterEventInterfaceImpl> interface);
    /// [main] Takes a mutex.
    void queueServiceEvent(ServiceNotification notification);
    /// [audio] Applies the queued notifications.
    void handleServiceQueue();
    /// [any] Tells the next block that a served interface has queued an event for it, after the event.
    void noteQueuedEvent() { eventQueued_.raise(); }
    /// [any] Frees the presets that have been applied, which is work for another thread than the audio one.
    void releaseRetiredPresets() { retiredPresets_.release(); }

    size_t getNumExternalDataRefs() const { return externalData_.count(); }
    const char* getExternalDataId(int position) const;
    ExternalDataInfo getExternalDataInfo(int position) const;
    void setExternalDataHandler(ExternalDataHandler* handler) { externalData_.setHandler(handler); }
    void setExternalData(const char* id, char* data, size_t bytes, DataType type,
                         ExternalDataReleaser releaser);
    void releaseExternalData(const char* id) { externalData_.queueRelease(id); }
    /// [main] Gives what the old references let go of, to be given back once the mirrors' lock is free.
    [[nodiscard]] std::vector<MemoryToGiveBack> updateExternalDataRefs() {
        return externalData_.rebuild(getPatcher());
    }
    void beginProcessDataRefs() override { externalData_.begin(); }
    void endProcessDataRefs() override { externalData_.end(); }

    void updatePatcherEventTarget(const EventTarget* oldTarget, PatcherEventTarget* newTarget) override;
    void rescheduleEventTarget(const EventTarget* target) override;

private:
    void retirePreset(std::shared_ptr<PatcherState>& preset) override { retiredPresets_.add(preset); }
    bool takeQueuedEventNotice() override { return eventQueued_.take(); }
    void clearInactiveParameterInterfaces();
    bool runUnlessLocked(auto work);
    bool waitUntilIdle() const;
    void install(PatcherPtr patcher);

    std::mutex registryMutex_;
    std::vector<std::shared_ptr<ParameterEventInterfaceImpl>> registry_;
    std::mutex serviceMutex_;  ///< Makes one producer of the service queue's many.
    /// Interfaces come and go a few at a time. More than fit grow it on the thread that sends them.
    SingleProducerQueue<ServiceNotification> serviceQueue_{15};
    QueuedNotice serviceQueued_;
    QueuedNotice eventQueued_;  ///< For the incoming queues of all served interfaces.

    ExternalDataExchange externalData_;
    RetiredPresets retiredPresets_;
    PatcherChangedHandler* patcherChangedHandler_ = nullptr;
    std::chrono::nanoseconds installTimeout_;

    // Each side raises its own and then reads the other's, sequentially consistent, so that a block and
    // an installation never both go ahead. The second is a count, as a handler may read a preset in a block.
    std::atomic<bool> locked_{false};
    std::atomic<int> inProcess_{0};
    std::atomic<std::thread::id> processThread_{};
};

}  // namespace KIVO
