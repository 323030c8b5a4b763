#include "event_router.h"

#include <utility>

void EventRouter::scheduleEvent(KIVO::EventVariant event) {
    const EngineGate::Pass pass = enterForTrigger();
    (pass ? *handler_.triggerInterface() : handler_.multiInterface()).scheduleEvent(std::move(event));
}

void EventRouter::setParameterValue(KIVO::ParameterIndex index, double value) {
    // Even a trigger run takes the set from the queue, whose values are those that other threads read.
    handler_.multiInterface().setParameterValue(index, value, 0);
    enterForTrigger();
}

double EventRouter::getParameterValue(KIVO::ParameterIndex index) {
    const EngineGate::Pass pass = enterForTrigger();
    return (pass ? *handler_.triggerInterface() : handler_.multiInterface()).getParameterValue(index);
}

std::shared_ptr<const KIVO::PatcherState> EventRouter::getPresetSync() {
    if (core_.gate.isCallerInside()) return core_.mCoreObject.getPresetSync();

    const EngineGate::Pass pass =
        velm::systhread_isaudiothread() ? core_.gate.tryEnter() : core_.gate.enter();
    if (!pass) return nullptr;
    const KIVO::ScopedValue inPlaceOfABlock(core_.mInProcess, true);
    core_.mCoreObject.applyQueuedEvents();
    return core_.mCoreObject.getPresetSync();
}

EngineGate::Pass EventRouter::enterForTrigger() {
    if (!handler_.triggerInterface() || !velm::systhread_istimerthread()) return nullptr;
    EngineGate::Pass pass = core_.gate.tryEnter();
    if (pass) core_.mCoreObject.applyQueuedEvents();
    return pass;
}
