#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "edition.h"
#include "event_router.h"
#include "host_binding.h"
#include "iolets.h"
#include "midi_stream_parser.h"

/// The messages by which numbers, lists, bangs and MIDI bytes reach the patcher.
/// Each runs on the thread that sends it, and none waits.
class InletMessages {
public:
    /// [main] Declares the messages in `owner`, with one more for each named inport.
    InletMessages(quon::object_base& owner, const Iolets& iolets, EventRouter& router, Edition edition);

private:
    /// A parser's state, packed so that two threads which send to one inlet each step it whole.
    using SharedParser = std::atomic<KIVO::MidiStreamParser>;
    static_assert(SharedParser::is_always_lock_free);

    quon::atoms receiveInteger(const quon::atoms& value, int inlet);
    quon::atoms receiveBang(const quon::atoms& nothing, int inlet);
    quon::atoms receiveValues(const quon::atoms& values, int inlet);
    void receiveMidiByte(size_t port, uint8_t byte);
    void sendTagged(quon::symbol tag, const quon::atoms& values, const char* name);

    /// `list` begins with the tag; `name` is the message's, for error lines.
    void handleInportMessage(const quon::atoms& list, const char* name);
    KIVO::Milliseconds timeStamp() const;

    const quon::object_base& mOwner;
    const Iolets& mIolets;
    EventRouter& mRouter;
    Edition mEdition;
    quon::logger mErrorLog;
    std::vector<SharedParser> mMidiParsers;

    DirectMessage m_ints;
    DirectMessage m_float;
    DirectMessage m_list;
    DirectMessage m_bang;
    DirectMessage m_message;
    std::vector<std::unique_ptr<DirectMessage>> mInportMessages;
};
