#pragma once

#include <utility>
#include <vector>

#include "events/event_list.h"
#include "events/event_sender.h"
#include "events/event_variant.h"
#include "support/scope_exit.h"

namespace KIVO {

/// The events on their way to the patcher. They wait in the future list until a pass reaches their time;
/// the pass moves them to the due list and dispatches them in order, along with whatever their handlers
/// schedule within its reach. Used only on the thread that runs the engine.
class EventScheduler {
public:
    EventScheduler();

    /// While no block runs, as a patcher is installed: room for what its blocks bring, so that they need
    /// not grow the lists. The room is never given back.
    void reserveForPatcher(size_t parameterCount);
    /// How many events the queues may still bring into the future list, so that what the patcher
    /// schedules during the block finds room too. What does not fit waits in its queue.
    size_t intakeRoom() const { return future_.size() < intakeLimit_ ? intakeLimit_ - future_.size() : 0; }

    /// Sets the least distance between two firings of one clock within a pass: one sample.
    void setSampleRate(double sampleRate);

    /// During a pass, an event earlier than the one being dispatched comes right after it.
    void schedule(EventVariant event);

    /// For adding many events while no pass runs.
    EventList<EventVariant>& futureList() { return future_; }

    bool hasEventsDueBy(Milliseconds time) const {
        return !future_.empty() && !(time < future_[0].getTime());
    }

    /// Hands every event due by `end` to `dispatch`; within a running pass it does nothing. When
    /// `dispatch` throws, that event is spent and the rest wait for the next pass.
    template <typename Dispatch>
    void runPass(Milliseconds end, Dispatch dispatch);

    /// The event being dispatched; null outside a pass.
    const EventVariant* currentEvent() const { return current_; }

    /// Removes a clock's pending events (only those with `*value`, if given), and fires each through
    /// `sender`, if given, as it is removed. What the handlers arm on that clock meanwhile is left to fire
    /// at its own time.
    void flushClock(const EventTarget* target, ClockIndex clock, const double* value,
                    const EventSender* sender);

    /// Takes the target's events out of the running pass and leaves them for the next, addressed to
    /// `*newTarget` if that is given.
    void deferEventsOf(const EventTarget* target, PatcherEventTarget* const* newTarget);

    /// Forgets the events addressed to objects of a patcher that is about to go.
    void dropAddressedEvents();

private:
    /// One clock (only its events with `*value`, if given) that is being flushed with its events fired.
    struct Flush {
        const EventTarget* target;
        ClockIndex clock;
        const double* value;
        const Flush* outer;  ///< A flush that was running when this one began, or null.

        bool matches(const EventVariant& event) const;
        /// Whether this flush or one around it matches.
        bool holds(const EventVariant& event) const;
    };

    /// Within a pass, due by its end: the due list; otherwise the future list.
    void place(EventVariant event);
    /// Places what was armed during the flushes that have ended.
    void placeArmedEvents();
    void beginPass(Milliseconds end);
    void endPass();
    Milliseconds spacedTime(const ClockEvent& event) const;
    /// Always later than `time`, so that a pass always ends.
    Milliseconds oneSampleAfter(Milliseconds time) const;

    EventList<EventVariant> future_;
    EventList<EventVariant> due_;
    /// Armed on clocks that are being flushed: they wait here, in order, until their flush has ended.
    std::vector<EventVariant> armed_;
    const Flush* flushing_ = nullptr;  ///< The innermost of the flushes that fire their events.

    const EventVariant* current_ = nullptr;
    size_t next_ = 0;  ///< The position in the due list after the event being dispatched.
    Milliseconds passEnd_ = 0;
    Milliseconds sampleDuration_ = 0.02267573696;
    size_t intakeLimit_ = 0;
};

template <typename Dispatch>
void EventScheduler::runPass(Milliseconds end, Dispatch dispatch) {
    if (current_ || !hasEventsDueBy(end)) return;
    beginPass(end);
    runAndFinish(
        [&] {
            while (next_ < due_.size()) {
                // Moved out, because its handler may make the due list grow.
                EventVariant event = std::move(due_[next_++]);
                const ScopedValue<const EventVariant*> dispatching(current_, &event);
                dispatch(event);
            }
        },
        [&] { endPass(); });
}

}  // namespace KIVO
