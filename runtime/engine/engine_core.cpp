/*
 * Drives one patcher through time. A block gathers MIDI and what the served interfaces have queued
 * into one scheduler, dispatches what is due by its end, renders the audio and then has the
 * interfaces report. `dispatch` deals with presets and start-up marks itself and sends the rest to
 * the patcher. `now_` stands at the block's start until `process` returns, so whatever is stamped
 * during the block counts from there. `running_` stops a handler from starting a second pass
 * inside the first.
 */
#include "engine/engine_core.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "interfaces/null_patcher.h"
#include "parameters/parameter_interface_sync.h"
#include "state/patcher_state_dummy.h"
#include "support/scope_exit.h"

namespace KIVO {

EngineCore::EngineCore() : patcher_(std::make_unique<NullPatcher>()) {
    // Resolves to this class's own constant, 4, whatever a derived class declares under the same
    // name.
    served_.reserve(InitialActiveParameterInterfaces());
}

bool EngineCore::prepareToProcess(double sampleRate, size_t maxBlockSize, bool force) {
    scheduler_.setSampleRate(sampleRate);
    patcher_->prepareToProcess(sampleRate, maxBlockSize, force);
    return true;
}

void EngineCore::runWithDataOpen(auto work) {
    // Raised before the data opens, so that a handler that calls `catchUpTo` or
    // `applyQueuedEvents` from within `work` returns at once instead of opening the data again.
    const ScopedValue running(running_, true);
    runAndFinish(
        [&] {
            beginProcessDataRefs();
            work();
        },
        [&] { endProcessDataRefs(); });
}

void EngineCore::process(const double* const* inputs, size_t numInputs, double* const* outputs,
                         size_t numOutputs, size_t frames, const MidiEventList* midiInput,
                         MidiEventList* midiOutput) {
    const double sampleRate = patcher_->getSampleRate();
    // 480 frames at 48000 Hz last 480 * (1000 / 48000) = 10 ms. With a rate of zero the clock
    // stands still, which also avoids the division.
    const Milliseconds end = sampleRate > 0 ? now_ + static_cast<double>(frames) * (1000 / sampleRate) : now_;
    // Moves the clock on every way out, including the early return below and an exception.
    const ScopeExit advance([&] { now_ = end; });

    // A patcher with a fixed vector size cannot run a block of another length. The host gets
    // silence, time still passes, and queued events wait for a later block.
    if (patcher_->hasFixedVectorSize() && frames != patcher_->getMaxBlockSize()) {
        clearSignals(outputs, 0, numOutputs, frames);
        return;
    }

    const ScopedValue midi(midiOutput_, midiOutput);
    runWithDataOpen([&] {
        if (midiInput) {
            for (const MidiEvent& event : *midiInput) scheduleEvent(event);
        }
        takeInQueuedEvents();
        processEventsUntil(end);
        runPatcher(inputs, numInputs, outputs, numOutputs, frames);
        reportChanges();
    });
}

size_t EngineCore::takeInQueuedEvents() {
    std::erase(served_, nullptr);
    // What the room left waiting is looked for again, though nothing new may have come.
    if (!takeQueuedEventNotice() && !eventsLeftWaiting_) return 0;
    eventsLeftWaiting_ = false;
    size_t taken = 0;
    forEachServed([&](auto& interface) {
        // Asked anew for each interface, as those before it may have used some of the room.
        const size_t room = scheduler_.intakeRoom();
        const size_t moved = interface.drainIncomingQueueToEventList(scheduler_.futureList(), now_, room);
        // Filling the room exactly does not show whether the queue is empty. With room for 8 and 8
        // queued, the flag goes up and costs one more look next time. No room at all, 0 of 0,
        // raises it too.
        if (moved == room) eventsLeftWaiting_ = true;
        taken += moved;
    });
    return taken;
}

void EngineCore::runPatcher(const double* const* inputs, size_t numInputs, double* const* outputs,
                            size_t numOutputs, size_t frames) {
    const size_t usedInputs =
        std::min(numInputs, patcher_->getNumInputChannels() + patcher_->getNumSignalInParameters());
    // If the host gives 4 outputs and the patcher fills 3, it is told of 3 and the fourth is
    // cleared below. If the host gives fewer, the patcher is told that smaller number.
    const size_t usedOutputs =
        std::min(numOutputs, patcher_->getNumOutputChannels() + patcher_->getNumSignalOutParameters());

    const ScopedValue running(patcherRunning_, true);
    patcher_->process(inputs, usedInputs, outputs, usedOutputs, frames);
    clearSignals(outputs, usedOutputs, numOutputs, frames);
}

void EngineCore::reportChanges() {
    forEachServed([&](auto& interface) {
        interface.pushDirtyParameters(now_);
        interface.notifyOutgoingEvents();
    });
}

void EngineCore::setCurrentTime(Milliseconds time) {
    if (std::isfinite(time)) now_ = time;
}

void EngineCore::scheduleEvent(EventVariant event) {
    // A time that is not a number would break the order of the lists.
    if (std::isnan(event.getTime())) event.setTime(now_);
    scheduler_.schedule(std::move(event));
}

bool EngineCore::scheduleBehindQueued(EventVariant& event) {
    takeInQueuedEvents();
    scheduleEvent(std::move(event));
    return true;
}

void EngineCore::processEventsUntil(Milliseconds end) {
    const PatcherEventSender sender(*patcher_, now_);
    // With no end, a clock that re-arms itself would keep the pass going for ever.
    const Milliseconds passEnd = std::isfinite(end) ? std::max(now_, end) : now_;
    try {
        scheduler_.runPass(passEnd, [&](EventVariant& event) { dispatch(event, sender); });
    } catch (...) {
        // A throw may end the pass between the start-up marks, before the one that lowers the
        // flag, which would then stay up.
        quiet_ = false;
        throw;
    }
}

void EngineCore::dispatch(EventVariant& event, const PatcherEventSender& sender) {
    if (auto* preset = event.getIf<PresetEvent>()) {
        handlePresetEvent(*preset);
        // Handed on before the event dies, as its destructor could otherwise free the preset on
        // this thread.
        if (preset->state) retirePreset(preset->state);
    } else if (const auto* startup = event.getIf<StartupEvent>()) {
        sendOutgoingEvent(event);
        // Changes only after the interfaces have been told, and falls again at the End mark.
        quiet_ = startup->type == StartupEvent::Type::Begin;
    } else {
        sender.sendEvent(event);
    }
}

void EngineCore::catchUpTo(Milliseconds time) {
    if (!isRunning()) runWithDataOpen([&] { processEventsUntil(time); });
}

void EngineCore::applyQueuedEvents() {
    if (isRunning()) return;
    // What is dispatched makes room for what waited behind it, so that what the caller does next overtakes
    // nothing that was queued before it and is due.
    for (bool more = true; more;) {
        // Goes round again only if something moved and something may still wait. If nothing moved,
        // no room is being made, and looping on the flag alone might never end.
        more = takeInQueuedEvents() > 0 && eventsLeftWaiting_;
        if (scheduler_.hasEventsDueBy(now_)) catchUpTo(now_);
    }
    reportChanges();
}

bool EngineCore::setPatcher(PatcherPtr&& patcher) {
    // Read before the move, which leaves `patcher` null.
    const bool given = patcher != nullptr;
    PatcherStateDummy noState;
    replacePatcher(std::move(patcher), noState);
    return given;
}

void EngineCore::replacePatcher(PatcherPtr patcher, PatcherStateInterface& state) {
    try {
        startPatcher(std::move(patcher), state);
    } catch (...) {
        // The failed patcher is already in place by now, so a second start puts a `NullPatcher`
        // over it and drops its events before the error goes on to the caller.
        startPatcher(nullptr, state);
        throw;
    }
}

void EngineCore::startPatcher(PatcherPtr patcher, PatcherStateInterface& state) {
    if (!patcher) patcher = std::make_unique<NullPatcher>();
    // These events point into the old patcher, so they must go before the next line destroys it.
    scheduler_.dropAddressedEvents();
    patcher_ = std::move(patcher);
    patcher_->link(this, nullptr);

    // Both marks only wait in the scheduler. `initialize` runs before either is dispatched, so
    // `quiet_` rises when a later pass reaches this one.
    scheduleEvent(StartupEvent{now_, StartupEvent::Type::Begin});
    patcher_->initialize(state);
    scheduleEvent(StartupEvent{now_, StartupEvent::Type::End});
    // A patcher knows how many parameters it has once it is initialised.
    scheduler_.reserveForPatcher(patcher_->getNumParameters());
    parameterIds_.update(*patcher_);
    reportedValues_.refresh(*patcher_);
}

std::unique_ptr<ParameterEventInterface> EngineCore::createParameterInterface(Type type,
                                                                              EventHandler* handler) {
    if (type == Type::Trigger) return std::make_unique<ParameterInterfaceTrigger>(*this, handler);
    return std::make_unique<ParameterInterfaceSync>(*this, handler);
}

void EngineCore::stopServing(ParameterEventInterfaceImpl* interface) {
    std::replace(served_.begin(), served_.end(), interface,
                 static_cast<ParameterEventInterfaceImpl*>(nullptr));
}

void EngineCore::refreshParameterInterfaces() {
    forEachServed([](auto& interface) { interface.refreshParameterCountAndValues(); });
}

}  // namespace KIVO
