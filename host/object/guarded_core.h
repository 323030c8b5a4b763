#pragma once

#include "KIVO.h"
#include "engine_gate.h"

/// A box's runtime, with the gate that whoever runs its engine must pass first. What the core object marks
/// [audio] needs a pass; what it marks [any] does not.
struct GuardedCore {
    KIVO::CoreObject mCoreObject;
    EngineGate mGate;

    /// The engine is doing a block's work, from which nothing may be sent straight to an outlet.
    /// Only the holder of the pass reads or writes it.
    bool mInProcess = false;
};
