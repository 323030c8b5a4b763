#include "event_router.h"

#include <utility>

auto EventRouter::withInterface(auto use) {
    KIVO::ParameterEventInterface* trigger = mHandler.triggerInterface();
    // A caller in the engine already, as one that a trigger or a block tells of a change, reads and sets
    // what the engine has now. The queued interface learns of the change only afterwards.
    if (trigger && mCore.mGate.isCallerInside()) return use(*trigger);
    const EngineGate::Pass pass =
        trigger && velm::systhread_istimerthread() ? mCore.mGate.tryEnter() : nullptr;
    if (!pass) return use(mHandler.multiInterface());
    mCore.mCoreObject.applyQueuedEvents();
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
    if (mCore.mGate.isCallerInside()) return mCore.mCoreObject.getPresetSync();

    const EngineGate::Pass pass =
        velm::systhread_isaudiothread() ? mCore.mGate.tryEnter() : mCore.mGate.enter();
    if (!pass) return nullptr;
    const KIVO::ScopedValue inPlaceOfABlock(mCore.mInProcess, true);
    mCore.mCoreObject.applyQueuedEvents();
    return mCore.mCoreObject.getPresetSync();
}
