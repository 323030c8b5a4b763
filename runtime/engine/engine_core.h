#pragma once

#include <memory>
#include <vector>

#include "events/event_scheduler.h"
#include "interfaces/patcher_interface.h"
#include "parameters/event_handler.h"
#include "parameters/param_name_hash.h"
#include "parameters/parameter_event_interface_impl.h"
#include "parameters/shadow_values.h"
#include "state/patcher_state.h"

namespace KIVO {

/// Runs one patcher: it keeps the time, gathers and dispatches events, processes blocks, and passes what
/// the patcher sends to the parameter interfaces. It knows nothing of threads; `Engine` adds that.
///
/// The block is in engine_core.cpp, the services to the patcher in engine_services.cpp and the presets in
/// engine_presets.cpp.
class EngineCore : public EngineInterface,
                   public ForwardingParameters<ParameterEventInterface>,
                   public ProbingInterface {
public:
    /// Starts at time 0 with a `NullPatcher`.
    EngineCore();

    PatcherInterface& getPatcher() const { return *patcher_; }
    /// Installs the patcher with an empty state. Null installs a `NullPatcher` and gives false.
    virtual bool setPatcher(PatcherPtr&& patcher);

    virtual bool prepareToProcess(double sampleRate, size_t maxBlockSize, bool force);
    /// One block: its events, then the patcher's audio, then the reports. The MIDI lists may be null.
    virtual void process(const double* const* inputs, size_t numInputs, double* const* outputs,
                         size_t numOutputs, size_t frames, const MidiEventList* midiInput,
                         MidiEventList* midiOutput);

    Milliseconds getCurrentTime() const final { return now_; }
    /// A time that is not finite is ignored: no block could ever end after it.
    void setCurrentTime(Milliseconds time);

    void scheduleEvent(EventVariant event) final;
    /// Takes in what the served interfaces have queued, and then `event`, so that the thread that runs the
    /// engine can hand its own events over without a queue and still after those that it queued earlier,
    /// unless the lists had no room for them.
    virtual bool scheduleBehindQueued(EventVariant& event);
    /// Dispatches what is due by the later of `end` and the current time, which does not move. An end that
    /// is not finite is the current time.
    void processEventsUntil(Milliseconds end);
    /// The same outside a block, with the external data open. From inside the engine it does nothing.
    void catchUpTo(Milliseconds time);
    /// A block without audio or duration: takes in what is queued, dispatches what is due, and reports.
    /// Unlike a block, it goes on taking in what the queues hold for as long as what it dispatches makes
    /// room.
    virtual void applyQueuedEvents();

    void handlePresetEvent(const PresetEvent& event);
    virtual std::shared_ptr<const PatcherState> getPresetSync();
    virtual void setPresetSync(std::unique_ptr<PatcherState> preset);

    /// Without queues of its own, it answers the asynchronous kinds with a synchronous interface.
    virtual std::unique_ptr<ParameterEventInterface> createParameterInterface(Type type,
                                                                              EventHandler* handler);
    static constexpr size_t InitialActiveParameterInterfaces() { return 4; }
    void startServing(ParameterEventInterfaceImpl* interface) { served_.push_back(interface); }
    void stopServing(ParameterEventInterfaceImpl* interface);
    void sendOutgoingEvent(const EventVariant& event);

    /// [any] The values as the patcher last reported them, which unlike its own can be read during a block.
    const ShadowValues<AtomicShadowValue>& reportedValues() const { return reportedValues_; }
    std::int64_t getParameterIndexForID(const char* id) const { return parameterIds_.find(id); }
    /// Changes reach the patcher only as events.
    void setParameterValue(ParameterIndex /*index*/, double /*value*/, Milliseconds /*time*/) final {}
    void setScheduleCallback(const ScheduleCallback& callback) final { scheduleCallback_ = callback; }
    void drainEvents() final {}
    size_t getProbingChannels(unsigned int /*outputIndex*/) const final { return 0; }

    virtual void beginProcessDataRefs() {}
    virtual void endProcessDataRefs() {}

    void scheduleClockEvent(EventTarget* target, ClockIndex clock, Milliseconds time) final;
    void scheduleClockEventWithValue(EventTarget* target, ClockIndex clock, Milliseconds time,
                                     double value) final;
    void flushClockEvents(EventTarget* target, ClockIndex clock, bool execute) final;
    void flushClockEventsWithValue(EventTarget* target, ClockIndex clock, double value, bool execute) final;
    void sendOutlet(EngineLink* sender, size_t outlet, double value, std::int64_t sampleOffset) final;
    void sendDataRefUpdated(DataRefIndex index) final;
    void sendMidiEvent(int port, int status, int data1, int data2, Milliseconds time) final;
    void sendMidiEventList(int port, const listbase<double>& bytes, Milliseconds time) final;
    void sendNumMessage(Tag tag, Tag objectId, double number, Milliseconds time) final;
    void sendListMessage(Tag tag, Tag objectId, const listbase<double>& list, Milliseconds time) final;
    void sendBangMessage(Tag tag, Tag objectId, Milliseconds time) final;
    void sendTempoEvent(double beatsPerMinute) final;
    void sendTransportEvent(TransportState state) final;
    void sendBeatTimeEvent(double beats) final;
    void sendTimeSignatureEvent(int numerator, int denominator) final;
    void notifyParameterValueChanged(ParameterIndex index, double value, bool ignoreValue) final;
    void scheduleParameterChange(ParameterIndex index, double value, Milliseconds offset) final;
    void presetTouched() final;
    void updatePatcherEventTarget(const EventTarget* /*oldTarget*/,
                                  PatcherEventTarget* /*newTarget*/) override {}
    void rescheduleEventTarget(const EventTarget* /*target*/) override {}

protected:
    /// Swaps the patcher in and initialises it between two start-up events. One whose `initialize` throws
    /// is replaced by a `NullPatcher`.
    void replacePatcher(PatcherPtr patcher, PatcherStateInterface& state);
    void refreshParameterInterfaces();
    void scheduleDataRefUpdate(DataRefIndex index);
    /// Takes over a preset that has been applied, so that it need not be freed on this thread.
    virtual void retirePreset(std::shared_ptr<PatcherState>& /*preset*/) {}
    /// Whether a served interface may have queued events since the last call. The synchronous kinds that a
    /// core serves by itself queue none, but it looks all the same.
    virtual bool takeQueuedEventNotice() { return true; }
    EventScheduler& scheduler() { return scheduler_; }

private:
    const ParameterInterface& parameterSource() const final { return *patcher_; }

    /// By index, because a handler may create or destroy a synchronous interface from within `action`.
    void forEachServed(auto action) {
        for (size_t i = 0; i < served_.size(); ++i) {
            if (served_[i]) action(*served_[i]);
        }
    }

    bool isRunning() const { return running_ || scheduler_.currentEvent(); }
    void runWithDataOpen(auto work);
    /// Gives how many events it took in.
    size_t takeInQueuedEvents();
    void reportChanges();
    void runPatcher(const double* const* inputs, size_t numInputs, double* const* outputs, size_t numOutputs,
                    size_t frames);
    void dispatch(EventVariant& event, const PatcherEventSender& sender);
    void startPatcher(PatcherPtr patcher, PatcherStateInterface& state);
    void applyPreset(Milliseconds time, PatcherState& preset);
    void scheduleClock(const ClockEvent& event);
    void flushClock(EventTarget* target, ClockIndex clock, const double* value, bool execute);
    void sendMidi(MidiEvent event);
    MessageEvent makeMessage(MessageEvent::Type type, Tag tag, Tag objectId, Milliseconds time) const;

    PatcherPtr patcher_;  ///< Never null. First, so that it outlives the events addressed to it.
    EventScheduler scheduler_;
    /// In the order of joining. One that leaves becomes null until the next block, so that no walk skips.
    std::vector<ParameterEventInterfaceImpl*> served_;
    ParamNameHash parameterIds_;
    ShadowValues<AtomicShadowValue> reportedValues_;
    ScheduleCallback scheduleCallback_;

    Milliseconds now_ = 0;
    MidiEventList* midiOutput_ = nullptr;
    bool running_ = false;         ///< Inside a block, a catch-up or a preset.
    bool patcherRunning_ = false;  ///< Inside the patcher's `process`.
    /// Raised during start-up and presets: changes go out at once, and touch no preset.
    bool quiet_ = false;
    /// A queue may hold events that found no room in the lists.
    bool eventsLeftWaiting_ = false;
};

}  // namespace KIVO
