#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "event_router.h"
#include "host_binding.h"

/// One host attribute for each parameter that the host may see, named by the parameter's id: a number, an
/// on/off switch or a choice of names. They are set and read on the calling thread, without waiting.
class ParameterAttributes {
public:
    /// [main] Declares the attributes in `owner`. The patcher keeps its start-up values.
    ParameterAttributes(quon::object_base& owner, const KIVO::ParameterInterface& parameters,
                        EventRouter& router);

    /// [any] Tells the host to read a parameter's attribute again, if it has one. The host reads it at once,
    /// and may allocate the atoms for it, so a touch on the audio thread is left to the scheduler thread;
    /// and so is one made while the scheduler thread passes such touches on.
    void touch(KIVO::ParameterIndex index);

    /// [main] For teardown, once blocks have ended: returns when no touch is being passed on, and none will.
    void stopTimer() { mTouchTimer.reset(); }

private:
    using Attribute = std::unique_ptr<quon::attribute_base>;

    /// Makes an attribute that behaves as `kind` says; see the kinds in the source file.
    template <typename Kind>
    Attribute make(KIVO::ParameterIndex index, quon::symbol name, double initialValue, const Kind& kind);
    Attribute makeFor(const KIVO::ParameterInterface& parameters, KIVO::ParameterIndex index);

    /// [scheduler] Passes on the touches that the audio thread left, in the order of the parameters.
    void touchWaiting();
    void touchNow(KIVO::ParameterIndex index) const;

    quon::object_base& mOwner;
    EventRouter& mRouter;
    std::vector<Attribute> mParameterAttributes;  ///< By parameter index; null where there is none.
    bool mConstructed = false;                    ///< Keeps each attribute's first set from the patcher.
    /// By parameter index: touched on the audio thread, and not yet passed on. One touch stands for many.
    std::vector<std::atomic<bool>> mTouchesWaiting;
    std::atomic<bool> mPassingOnTouches = false;  ///< While the scheduler thread passes them on.
    std::optional<quon::timer<>> mTouchTimer;
};

/// [main] The class method "parameter_attr_override": hides the host's own initial-value settings, which a
/// box with many parameters has no use for.
velm::status kivowrapper_parameter_attr_override(void* box, velm::object* settings);
