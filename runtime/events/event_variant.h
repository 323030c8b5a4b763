#pragma once

#include <concepts>
#include <utility>
#include <variant>

#include "events/events.h"

namespace KIVO {

/// One event of any kind. Every kind converts to it, so `scheduleEvent(TempoEvent{time, 120})` works.
class EventVariant {
    using Kinds = std::variant<EmptyEvent, ClockEvent, DataRefEvent, MidiEvent, OutletEvent, ParameterEvent,
                               UniversalEvent, MessageEvent, PresetEvent, TempoEvent, TransportEvent,
                               BeatTimeEvent, TimeSignatureEvent, StartupEvent>;

public:
    /// The position of the kind in the list above.
    enum class Type {
        Empty,
        Clock,
        DataRef,
        Midi,
        Outlet,
        Parameter,
        Universal,
        Message,
        Preset,
        Tempo,
        Transport,
        BeatTime,
        TimeSignature,
        Startup
    };

    EventVariant() = default;

    template <std::convertible_to<Kinds> Event>
    EventVariant(Event event) : event_(std::move(event)) {}

    /// Calls the visitor with the event as its own kind.
    template <typename Visitor>
    decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), event_);
    }

    /// Null when the event is of another kind.
    template <typename Event>
    const Event* getIf() const {
        return std::get_if<Event>(&event_);
    }
    template <typename Event>
    Event* getIf() {
        return std::get_if<Event>(&event_);
    }

    Type getType() const;
    /// An empty event's time is 0, and stays so.
    Milliseconds getTime() const;
    void setTime(Milliseconds time);
    /// Null for the kinds that have none, which `setEventTarget` leaves alone.
    EventTarget* getEventTarget() const;
    void setEventTarget(PatcherEventTarget* target);

    /// Moves an event that is overdue, or whose time is not a number, to `now`.
    void postponeTo(Milliseconds now) {
        if (!(getTime() >= now)) setTime(now);
    }

private:
    struct GetTypeVisitor {
        template <typename Event>
        Type operator()(const Event& /*event*/) const {
            return static_cast<Type>(Kinds(std::in_place_type<Event>).index());
        }
    };

    struct GetTimeVisitor {
        Milliseconds operator()(const EmptyEvent& /*event*/) const { return 0; }
        Milliseconds operator()(const auto& event) const { return event.time; }
    };

    struct SetTimeVisitor {
        Milliseconds time;
        void operator()(EmptyEvent& /*event*/) const {}
        void operator()(auto& event) const { event.time = time; }
    };

    struct GetEventTargetVisitor {
        EventTarget* operator()(const auto& event) const {
            if constexpr (requires { event.target; }) return event.target;
            return nullptr;
        }
    };

    Kinds event_;
};

inline EventVariant::Type EventVariant::getType() const {
    return visit(GetTypeVisitor{});
}

inline Milliseconds EventVariant::getTime() const {
    return visit(GetTimeVisitor{});
}

inline void EventVariant::setTime(Milliseconds time) {
    std::visit(SetTimeVisitor{time}, event_);
}

inline EventTarget* EventVariant::getEventTarget() const {
    return visit(GetEventTargetVisitor{});
}

inline void EventVariant::setEventTarget(PatcherEventTarget* target) {
    std::visit(
        [&](auto& event) {
            if constexpr (requires { event.target; }) event.target = target;
        },
        event_);
}

}  // namespace KIVO
