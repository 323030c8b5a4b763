#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "KIVO.h"
#include "host_binding.h"

/// Receives what the runtime sends out and hands each event to a callback. It owns the parameter interfaces
/// through which the box talks to the runtime.
///
/// Without a schedule callback (the stand-alone edition) events wait in a queued interface, and the callbacks
/// run on the scheduler thread. With one (the DAW-hosted edition) a trigger interface calls them at once, on
/// the thread that runs the engine.
class VelmExternalEventHandler final : public KIVO::EventHandler {
public:
    template <typename Argument>
    using Callback = std::function<void(const Argument&)>;

    /// Events whose callback is empty are dropped.
    struct Callbacks {
        KIVO::ScheduleCallback scheduleCallback;
        Callback<KIVO::MessageEvent> messageCallback;
        Callback<KIVO::MidiEvent> midiCallback;
        Callback<KIVO::TransportEvent> transportCallback;
        Callback<KIVO::TempoEvent> tempoCallback;
        Callback<KIVO::BeatTimeEvent> beatTimeCallback;
        Callback<KIVO::TimeSignatureEvent> timeSignatureCallback;
        Callback<KIVO::ParameterIndex> parameterChangedCallback;
        std::function<void()> presetTouchedCallback;
    };

    /// [main] While no block can run. It must be destroyed before the core object, in the same way.
    VelmExternalEventHandler(quon::object_base& owner, KIVO::CoreObject& core, Callbacks callbacks);

    /// [any] Queued, for any number of threads.
    KIVO::ParameterEventInterface& multiInterface() const { return *mMultiInterface; }
    /// [any] Null in the stand-alone edition. Using it needs the engine to oneself.
    KIVO::ParameterEventInterface* triggerInterface() const { return mTriggerInterface.get(); }

    /// [main] For teardown, once blocks have ended: returns when no drain runs, and none will.
    void stopTimer() { mDrainTimer.reset(); }

    /// [audio] Has the scheduler drain the queued interface.
    void eventsAvailable() override { mDrainTimer->delay(0); }

    /// [scheduler] In the DAW-hosted edition, on whichever thread runs the engine.
    void handleParameterEvent(const KIVO::ParameterEvent& event) override;
    void handleMidiEvent(const KIVO::MidiEvent& event) override;
    void handleMessageEvent(const KIVO::MessageEvent& event) override;
    void handlePresetEvent(const KIVO::PresetEvent& event) override;
    void handleTempoEvent(const KIVO::TempoEvent& event) override;
    void handleTransportEvent(const KIVO::TransportEvent& event) override;
    void handleBeatTimeEvent(const KIVO::BeatTimeEvent& event) override;
    void handleTimeSignatureEvent(const KIVO::TimeSignatureEvent& event) override;

private:
    Callbacks mCallbacks;
    std::unique_ptr<KIVO::ParameterEventInterface> mMultiInterface;
    std::unique_ptr<KIVO::ParameterEventInterface> mTriggerInterface;
    std::optional<quon::timer<>> mDrainTimer;
};
