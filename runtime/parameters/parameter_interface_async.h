#pragma once

#include <memory>
#include <utility>

#include "parameters/event_handler.h"
#include "parameters/parameter_event_interface_impl.h"

namespace KIVO {

class Engine;

/// The caller's handle on a queued interface. The engine shares the implementation, so the handle may be
/// created and destroyed while audio runs, and may be destroyed after the engine.
class ParameterInterfaceAsync final : public ForwardingParameters<ParameterEventInterface> {
public:
    /// `type` is one of the two asynchronous kinds; `handler` may be null.
    ParameterInterfaceAsync(Engine& engine, EventHandler* handler, Type type);
    ParameterInterfaceAsync(const ParameterInterfaceAsync&) = delete;
    ParameterInterfaceAsync& operator=(const ParameterInterfaceAsync&) = delete;
    ~ParameterInterfaceAsync() override;

    void setParameterValue(ParameterIndex index, double value, Milliseconds time) override {
        impl_->setParameterValue(index, value, time);
    }
    void scheduleEvent(EventVariant event) override { impl_->scheduleEvent(std::move(event)); }
    void drainEvents() override { impl_->drainEvents(); }

private:
    const ParameterInterface& parameterSource() const override { return *impl_; }

    std::shared_ptr<ParameterEventInterfaceImpl> impl_;
};

}  // namespace KIVO
