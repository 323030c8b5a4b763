#include "events/event_scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

namespace KIVO {
namespace {

/// Beside two events for each parameter: notes, messages, presets and the transport's changes.
constexpr size_t kEventsBesideParameters = 64;
/// Kept from the queues for what a block schedules itself: the patcher's clocks and outlets, the host's
/// notes and the transport's changes that it hands over between blocks.
constexpr size_t kEventsOfTheBlock = 64;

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
    intakeLimit_ = std::max(intakeLimit_, 2 * parameterCount + kEventsBesideParameters);
    const size_t room = intakeLimit_ + kEventsOfTheBlock;
    future_.reserve(room);
    due_.reserve(room);
    armed_.reserve(kEventsBesideParameters);
}

void EventScheduler::setSampleRate(double sampleRate) {
    // With a duration that is not positive, a clock without delay would never let the pass end.
    if (sampleRate > 0 && std::isfinite(sampleRate)) sampleDuration_ = 1000 / sampleRate;
}

void EventScheduler::schedule(EventVariant event) {
    if (auto* clock = current_ ? event.getIf<ClockEvent>() : nullptr) clock->time = spacedTime(*clock);
    if (flushing_ && flushing_->holds(event)) return armed_.push_back(std::move(event));
    place(std::move(event));
}

void EventScheduler::place(EventVariant event) {
    if (current_ && event.getTime() <= passEnd_) return due_.addEvent(std::move(event), next_);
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
    const Flush flush{target, clock, value, flushing_};
    const auto matches = [&](const EventVariant& event) { return flush.matches(event); };
    if (!sender) {
        due_.removeIf(matches, next_);
        future_.removeIf(matches);
        std::erase_if(armed_, matches);
        return;
    }

    // Each is fired as it leaves, so that a handler that throws leaves the ones after it waiting. What the
    // handlers arm on this clock is held back until the end, so that only what was waiting is fired.
    const auto fire = [&](EventList<EventVariant>& list, size_t from) {
        while (const std::optional<EventVariant> event = list.takeFirstIf(matches, from)) {
            sender->sendEvent(*event);
        }
    };
    flushing_ = &flush;
    runAndFinish(
        [&] {
            fire(due_, next_);
            fire(future_, 0);
        },
        [&] {
            flushing_ = flush.outer;
            placeArmedEvents();
        });
}

bool EventScheduler::Flush::matches(const EventVariant& event) const {
    const ClockEvent* match = asClock(event, target, clock);
    return match && (!value || match->value == *value);
}

bool EventScheduler::Flush::holds(const EventVariant& event) const {
    return matches(event) || (outer && outer->holds(event));
}

void EventScheduler::placeArmedEvents() {
    // Those that a flush around the one that ended still holds stay, in their order.
    size_t kept = 0;
    for (size_t i = 0; i < armed_.size(); ++i) {
        if (!flushing_ || !flushing_->holds(armed_[i])) {
            place(std::move(armed_[i]));
        } else {
            if (kept != i) armed_[kept] = std::move(armed_[i]);
            ++kept;
        }
    }
    armed_.erase(armed_.begin() + static_cast<std::ptrdiff_t>(kept), armed_.end());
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
