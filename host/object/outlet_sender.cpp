/*
 * Routes the patcher's events to the box's outlets, either on the calling thread or through a
 * queue that a timer empties. Both ways end in sendNow(), which picks the path for messages or for
 * MIDI. Outlets are looked up at the time of sending, and an event that finds none is dropped.
 */
#include "outlet_sender.h"

#include <algorithm>

namespace {

/// None for an event of an unknown type.
std::optional<quon::atoms> valuesOf(const KIVO::MessageEvent& event) {
    switch (event.type) {
        case KIVO::MessageEvent::Type::Number: return quon::atoms{event.number};
        case KIVO::MessageEvent::Type::Bang: return quon::atoms{quon::k_sym_bang};
        case KIVO::MessageEvent::Type::List:
            // A list event without a list still counts as a message, with no values.
            return event.list ? quon::atoms(event.list->begin(), event.list->end()) : quon::atoms{};
    }
    return std::nullopt;
}

}  // namespace

OutletSender::OutletSender(quon::object_base& owner, const GuardedCore& core, const Iolets& iolets)
    : mCore(core), mIolets(iolets) {
    mSendQueuedTimer.emplace(owner, asHandler([this] { send_queued_events(); }));
}

void OutletSender::send(const KIVO::EventVariant& event) {
    // Only a caller that holds the engine while a block is in process has to queue; the others
    // send directly.
    if (!mCore.mGate.isCallerInside() || !mCore.mInProcess) return sendNow(event);
    mOutgoingEvents.enqueue(event);
    // Comes after the enqueue, so that the tick finds the event.
    mSendQueuedTimer->delay(0);
}

void OutletSender::send_queued_events() {
    // One tick empties the queue, so several requests for a tick may end in a single run.
    for (KIVO::EventVariant event; mOutgoingEvents.try_dequeue(event);) sendNow(event);
}

void OutletSender::sendNow(const KIVO::EventVariant& event) const {
    if (const auto* message = event.getIf<KIVO::MessageEvent>()) handleOutportMessage(*message);
    if (const auto* midi = event.getIf<KIVO::MidiEvent>()) sendMidi(*midi);
}

void OutletSender::handleOutportMessage(const KIVO::MessageEvent& event) const {
    // An object id that resolves to a name addresses an object in the patcher, so the message must
    // not reach an outlet.
    const bool isForAnObjectInside = *mCore.mCoreObject.resolveTag(event.objectId) != '\0';
    const auto values = valuesOf(event);
    if (isForAnObjectInside || !values) return;

    const quon::symbol tag = mCore.mCoreObject.resolveTag(event.tag);
    if (Iolets::Outlet* own = mIolets.outletFor(tag)) {
        own->send(*values);
    } else if (Iolets::Outlet* shared = mIolets.portMessagesOutlet()) {
        // The shared outlet serves many tags, so the tag goes first: the values 1 2 under the tag
        // foo leave as foo 1 2.
        quon::atoms tagged{tag};
        tagged.append(values->begin(), values->end());
        shared->send(tagged);
    }
}

void OutletSender::sendMidi(const KIVO::MidiEvent& event) const {
    Iolets::Outlet* outlet = mIolets.midiOutlet();
    if (!outlet) return;
    // Each byte is a send of its own, so a three-byte message makes three. The smaller bound keeps
    // the loop inside the array whatever length the event claims.
    for (size_t i = 0; i < std::min(event.length, event.data.size()); ++i) outlet->send({event.data[i]});
}
