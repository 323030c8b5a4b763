#include "event_router.h"

#include <utility>

auto EventRouter::withInterface(auto use) {
    KIVO::ParameterEventInterface* trigger = handler_.triggerInterface();
    const EngineGate::Pass pass =
        trigger && velm::systhread_istimerthread() ? core_.gate.tryEnter() : nullptr;
    if (!pass) return use(handler_.multiInterface());
    core_.mCoreObject.applyQueuedEvents();
    return use(*trigger);
}

void EventRouter::scheduleEvent(KIVO::EventVariant event) {
    withInterface([&](auto& interface) { interface.scheduleEvent(std::move(event)); });
}

void EventRouter::setParameterValue(KIVO::ParameterIndex index, double value) {
    withInterface([&](auto& interface) { interface.setParameterValue(index, value, 0); });
}

double EventRouter::getParameterValue(KIVO::ParameterIndex index) {
    return withInterface([&](auto& interface) { return interface.getParameterValue(index); });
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
