#pragma once

#include <memory>

#include "event_handler.h"
#include "guarded_core.h"

/// The one way in for parameter sets, messages and presets, so that the calls of one thread take effect in
/// the order in which they were made.
///
/// They wait in a single queue for the next block. In the DAW-hosted edition the scheduler thread runs the
/// engine at once instead, unless it finds it busy. Whoever enters the engine between blocks first applies
/// what is queued, and so overtakes nothing.
class EventRouter {
public:
    EventRouter(GuardedCore& core, const VelmExternalEventHandler& handler)
        : mCore(core), mHandler(handler) {}

    /// [any] None of the three waits.
    void scheduleEvent(KIVO::EventVariant event);
    void setParameterValue(KIVO::ParameterIndex index, double value);
    double getParameterValue(KIVO::ParameterIndex index);

    /// [any] Reads the preset on the calling thread, between two blocks. The audio thread does not wait for
    /// that, and gets null when the engine is busy.
    std::shared_ptr<const KIVO::PatcherState> getPresetSync();

private:
    /// Calls `use` with the trigger interface if the caller is in the engine or may run it now, else with the
    /// queued one.
    auto withInterface(auto use);

    GuardedCore& mCore;
    const VelmExternalEventHandler& mHandler;
};
