#include "events/event_scheduler.h"

#include <cmath>
#include <limits>
#include <optional>

namespace KIVO {
namespace {

/// Beside two events for each parameter: a patcher's clocks, its notes and the transport's changes.
constexpr size_t kEventsBesideParameters = 64;

const ClockEvent* asClock(const EventVariant& event, const EventTarget* target, ClockIndex clock) {
    const auto* found = event.getIf<ClockEvent>();
    return found && found->target == target && found->clock == clock ? found : nullptr;
}

}  // namespace

EventScheduler::EventScheduler() {
    reserveForPatcher(0);
}

void EventScheduler::reserveForPatcher(size_t parameterCount) {
    // A first block may bring each parameter's start-up value and a host's set of each of them.
    const size_t room = 2 * parameterCount + kEventsBesideParameters;
    future_.reserve(room);
    due_.reserve(room);
}

void EventScheduler::setSampleRate(double sampleRate) {
    // With a duration that is not positive, a clock without delay would never let the pass end.
    if (sampleRate > 0 && std::isfinite(sampleRate)) sampleDuration_ = 1000 / sampleRate;
}

void EventScheduler::schedule(EventVariant event) {
    if (current_) {
        if (auto* clock = event.getIf<ClockEvent>()) clock->time = spacedTime(*clock);
        if (event.getTime() <= passEnd_) return due_.addEvent(std::move(event), next_);
    }
    future_.addEvent(std::move(event));
}

Milliseconds EventScheduler::spacedTime(const ClockEvent& event) const {
    if (event.time - current_->getTime() >= sampleDuration_) return event.time;

    // The events already dispatched were moved from, which leaves their times and clocks as they were.
    for (size_t position = next_; position-- > 0;) {
        const EventVariant& earlier = due_[position];
        if (event.time - earlier.getTime() > sampleDuration_) break;
        if (asClock(earlier, event.target, event.clock)) return oneSampleAfter(earlier.getTime());
    }
    return event.time;
}

Milliseconds EventScheduler::oneSampleAfter(Milliseconds time) const {
    // Where the time is so large that a sample is lost in rounding, the next time that a double can hold.
    const Milliseconds later = time + sampleDuration_;
    return later > time ? later : std::nextafter(time, std::numeric_limits<double>::infinity());
}

void EventScheduler::flushClock(const EventTarget* target, ClockIndex clock, const double* value,
                                const EventSender* sender) {
    const auto matches = [&](const EventVariant& event) {
        const ClockEvent* match = asClock(event, target, clock);
        return match && (!value || match->value == *value);
    };
    if (!sender) {
        due_.removeIf(matches, next_);
        future_.removeIf(matches);
        return;
    }

    // Each is fired as it leaves, so that a handler that throws leaves the ones after it waiting. Only as
    // many as were waiting are fired, since a handler may arm the clock again.
    const auto fire = [&](EventList<EventVariant>& list, size_t from, size_t count) {
        for (; count > 0; --count) {
            const std::optional<EventVariant> event = list.takeFirstIf(matches, from);
            if (!event) return;
            sender->sendEvent(*event);
        }
    };
    const size_t dueCount = due_.countIf(matches, next_);
    const size_t futureCount = future_.countIf(matches);
    fire(due_, next_, dueCount);
    fire(future_, 0, futureCount);
}

void EventScheduler::deferEventsOf(const EventTarget* target, PatcherEventTarget* const* newTarget) {
    due_.removeIf(
        [&](const EventVariant& event) {
            if (event.getEventTarget() != target) return false;
            EventVariant deferred = event;
            if (newTarget) deferred.setEventTarget(*newTarget);
            future_.addEvent(std::move(deferred));
            return true;
        },
        next_);
}

void EventScheduler::dropAddressedEvents() {
    future_.removeIf([](const EventVariant& event) { return event.getEventTarget() != nullptr; });
}

void EventScheduler::beginPass(Milliseconds end) {
    const size_t count = future_.upperBound(end);
    due_.reserve(count);
    for (size_t i = 0; i < count; ++i) due_.addEvent(std::move(future_[i]), i);
    future_.dropFront(count);
    passEnd_ = end;
}

void EventScheduler::endPass() {
    while (next_ < due_.size()) future_.addEvent(std::move(due_[next_++]));
    due_.clear();
    next_ = 0;
}

}  // namespace KIVO
