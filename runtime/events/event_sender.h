#pragma once

#include <algorithm>

#include "events/event_variant.h"
#include "interfaces/event_target.h"

namespace KIVO {

/// Turns clock and MIDI events into calls on their target, and drops every other kind.
class EventSender {
public:
    /// Events without a target go to `defaultTarget`, or nowhere when that is null too.
    explicit EventSender(EventTarget* defaultTarget) : defaultTarget_(defaultTarget) {}
    virtual ~EventSender() = default;

    virtual void sendEvent(const EventVariant& event) const;
    /// The time with which the target sees an event of this time.
    virtual Milliseconds correctTime(Milliseconds time) const { return time; }

private:
    EventTarget* defaultTarget_;
};

/// Turns every kind of event that a patcher can receive into the matching call.
class PatcherEventSender final : public EventSender {
public:
    PatcherEventSender(PatcherEventTarget& patcher, Milliseconds now)
        : EventSender(&patcher), patcher_(patcher), now_(now) {}

    void sendEvent(const EventVariant& event) const override;
    void handleMessageEvent(const MessageEvent& event) const;

    /// An overdue event arrives stamped with the current time.
    Milliseconds correctTime(Milliseconds time) const override { return std::max(time, now_); }

private:
    PatcherEventTarget& targetOf(const auto& event) const { return event.target ? *event.target : patcher_; }

    PatcherEventTarget& patcher_;
    Milliseconds now_;
};

}  // namespace KIVO
