#pragma once

#include <readerwriterqueue/readerwriterqueue.h>

#include <optional>

#include "guarded_core.h"
#include "host_binding.h"
#include "iolets.h"

/// Puts the patcher's messages and MIDI on the box's outlets.
class OutletSender {
public:
    /// [main]
    OutletSender(quon::object_base& owner, const GuardedCore& core, const Iolets& iolets);

    /// [any] Sends at once. What comes from inside a block, as it does in the DAW-hosted edition, leaves
    /// later from the scheduler thread, in the same order. Other kinds of event are dropped.
    void send(const KIVO::EventVariant& event);

    /// [main] For teardown, once blocks have ended: returns when nothing is being sent, and nothing will be.
    void stopTimer() { mSendQueuedTimer.reset(); }

private:
    void send_queued_events();
    void sendNow(const KIVO::EventVariant& event) const;
    void handleOutportMessage(const KIVO::MessageEvent& event) const;
    void sendMidi(const KIVO::MidiEvent& event) const;

    const GuardedCore& mCore;
    const Iolets& mIolets;

    /// The engine's gate makes one producer of the threads that run blocks. It grows when it is full.
    moodycamel::ReaderWriterQueue<KIVO::EventVariant> mOutgoingEvents{15};
    std::optional<quon::timer<>> mSendQueuedTimer;
};
