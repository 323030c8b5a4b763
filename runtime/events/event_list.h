#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "events/event_variant.h"

namespace KIVO {

/// Events in time order; among equal times the one added first comes first.
///
/// Adding in time order and dropping from the front cost the same however long the list is. Nothing is
/// allocated while the list holds no more than the room reserved.
template <typename Event>
class EventList {
public:
    struct EventComparator {
        bool operator()(const auto& left, const auto& right) const { return timeOf(left) < timeOf(right); }
    };

    void reserve(size_t count) { events_.reserve(count); }

    size_t size() const { return events_.size() - dropped_; }
    bool empty() const { return size() == 0; }

    Event& operator[](size_t position) { return begin()[position]; }
    const Event& operator[](size_t position) const { return begin()[position]; }
    auto begin() { return events_.begin() + dropped_; }
    auto begin() const { return events_.begin() + dropped_; }
    auto end() { return events_.end(); }
    auto end() const { return events_.end(); }

    /// The position of the first event later than `time`, looking from `from` on.
    size_t upperBound(Milliseconds time, size_t from = 0) const {
        if (from >= size() || !EventComparator{}(time, events_.back())) return size();
        return std::upper_bound(begin() + from, end(), time, EventComparator{}) - begin();
    }

    /// Inserts by time, but never in front of position `from`.
    void addEvent(Event event, size_t from = 0);

    /// Forgets the first `count` events, whose contents the caller has moved out.
    void dropFront(size_t count) {
        dropped_ += count;
        if (empty()) clear();
    }

    /// Removes the matching events from position `from` on. Each is offered to `matches` once, in order.
    void removeIf(auto matches, size_t from = 0) {
        if (from < size()) events_.erase(std::remove_if(begin() + from, end(), matches), end());
    }

    /// Takes out the first matching event from position `from` on, if there is one.
    std::optional<Event> takeFirstIf(auto matches, size_t from = 0) {
        if (from >= size()) return std::nullopt;
        const auto found = std::find_if(begin() + from, end(), matches);
        if (found == end()) return std::nullopt;
        std::optional<Event> event(std::move(*found));
        events_.erase(found);
        return event;
    }

    void clear() {
        events_.clear();
        dropped_ = 0;
    }

private:
    static Milliseconds timeOf(Milliseconds time) { return time; }
    static Milliseconds timeOf(const MidiEvent& event) { return event.time; }
    static Milliseconds timeOf(const EventVariant& event) { return event.getTime(); }

    std::vector<Event> events_;
    size_t dropped_ = 0;  ///< Spent slots at the front of `events_`.
};

template <typename Event>
void EventList<Event>::addEvent(Event event, size_t from) {
    const size_t position = upperBound(timeOf(event), from);

    // An urgent event in front of a long backlog moves the few before it, not the many behind.
    if (dropped_ > 0 && position < size() / 2) {
        --dropped_;
        *std::move(begin() + 1, begin() + 1 + position, begin()) = std::move(event);
        return;
    }
    // Slots spent at the front are taken back before the list would grow.
    if (events_.size() == events_.capacity() && dropped_ > 0) {
        events_.erase(events_.begin(), begin());
        dropped_ = 0;
    }
    events_.insert(begin() + position, std::move(event));
}

using MidiEventList = EventList<MidiEvent>;

}  // namespace KIVO
