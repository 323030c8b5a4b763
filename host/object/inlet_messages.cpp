/*
 * Turns what arrives at the box's inlets into events for the runtime. Integers at a MIDI port feed
 * that port's parser until a message is complete. Other values get the tag of their inlet or
 * inport put in front and meet in handleInportMessage, which checks them and hashes the tag. Both
 * paths stamp the event with a time and end in the router.
 */
#include "inlet_messages.h"

#include <algorithm>
#include <span>
#include <utility>

namespace {

constexpr const char* kMessage = "message";

/// None unless the values are one "bang" or any number of numbers.
std::optional<KIVO::MessageEvent> eventWith(std::span<const quon::atom> values) {
    using Type = KIVO::MessageEvent::Type;
    if (values.size() == 1 && values[0] == quon::k_sym_bang) return KIVO::MessageEvent{.type = Type::Bang};
    // This also holds for no values at all, so a tag alone gives an empty list event. A single 7
    // becomes a number, and 7 8 a list.
    if (!std::all_of(values.begin(), values.end(), std::mem_fn(&quon::atom::is_number))) return std::nullopt;
    if (values.size() == 1) return KIVO::MessageEvent{.type = Type::Number, .number = values[0].as_float()};

    auto list = std::make_shared<KIVO::listbase<double>>();
    list->allocate(values.size(), false);
    for (const quon::atom& value : values) list->push(value.as_float());
    return KIVO::MessageEvent{.type = Type::List, .list = std::move(list)};
}

}  // namespace

InletMessages::InletMessages(quon::object_base& owner, const Iolets& iolets, EventRouter& router,
                             Edition edition)
    : mOwner(owner),
      mIolets(iolets),
      mRouter(router),
      mEdition(edition),
      mErrorLog(owner, quon::logger::level::error),
      mMidiParsers(iolets.midiPortCount()),
      m_ints(owner, "int", std::bind_front(&InletMessages::receiveInteger, this), "MIDI INPUT"),
      m_float(owner, "float", std::bind_front(&InletMessages::receiveValues, this)),
      m_list(owner, "list", std::bind_front(&InletMessages::receiveValues, this)),
      m_bang(owner, "bang", std::bind_front(&InletMessages::receiveBang, this)),
      m_message(owner, kMessage,
                asListHandler([this](const auto& list) { handleInportMessage(list, kMessage); })) {
    for (const std::string& name : iolets.inportTags()) {
        const quon::symbol tag = name;
        // The message's own name is the tag here, so it is put in front of the values, and an
        // error shows it in place of "message".
        const auto receive = [this, tag](const quon::atoms& values) { sendTagged(tag, values, tag.c_str()); };
        mInportMessages.push_back(std::make_unique<DirectMessage>(owner, name, asListHandler(receive)));
    }
}

quon::atoms InletMessages::receiveInteger(const quon::atoms& value, int inlet) {
    const auto port = mIolets.midiPort(inlet);
    if (!port) return receiveValues(value, inlet);
    // Only the low eight bits count: 400 arrives as 144.
    receiveMidiByte(*port, static_cast<uint8_t>(value.at_or_zero(0).as_integer()));
    return {};
}

quon::atoms InletMessages::receiveBang(const quon::atoms& /*nothing*/, int inlet) {
    return receiveValues({quon::k_sym_bang}, inlet);
}

quon::atoms InletMessages::receiveValues(const quon::atoms& values, int inlet) {
    // Values at an inlet without a tag are dropped without an error.
    if (const auto tag = mIolets.inletTag(inlet)) sendTagged(*tag, values, kMessage);
    return {};
}

void InletMessages::receiveMidiByte(size_t port, uint8_t byte) {
    std::optional<KIVO::MidiStreamParser::Message> complete;
    KIVO::MidiStreamParser before = mMidiParsers[port];
    KIVO::MidiStreamParser after;
    // Several threads may send to one port. Each steps a copy of the parser and stores it only if
    // the shared state is still the one it copied. Otherwise the exchange reloads `before` and the
    // byte is stepped again from there, so no byte is lost or counted twice, and `complete`
    // belongs to the state that was stored.
    do {
        after = before;
        complete = after.step(byte);
    } while (!mMidiParsers[port].compare_exchange_weak(before, after));
    // Most bytes end here: of the note-on 144 60 100, only the last completes a message.
    if (!complete) return;

    KIVO::MidiEvent event;
    event.time = timeStamp();
    event.port = static_cast<int32_t>(port);
    event.length = complete->length;
    event.data = complete->bytes;
    mRouter.scheduleEvent(event);
}

void InletMessages::sendTagged(quon::symbol tag, const quon::atoms& values, const char* name) {
    quon::atoms list{tag};
    list.append(values.begin(), values.end());
    handleInportMessage(list, name);
}

void InletMessages::handleInportMessage(const quon::atoms& list, const char* name) {
    if (list.empty()) return;
    // "message 5" fails here, since the first atom has to name the inport; "message in1 5" passes.
    if (!list[0].is_symbol()) {
        mErrorLog << "message is missing tag" << quon::endl;
        return;
    }
    auto event = eventWith({list.begin() + 1, list.end()});
    if (!event) {
        mErrorLog << name << " only allows \"bang\" or numeric values (1 or more)" << quon::endl;
        return;
    }
    // The event carries only the hash, and the tag is not compared with the known inports here.
    event->tag = KIVO::hashTag(list[0].as_symbol().c_str());
    event->time = timeStamp();
    mRouter.scheduleEvent(std::move(*event));
}

KIVO::Milliseconds InletMessages::timeStamp() const {
    // Zero stands for no delay. It applies only in the DAW-hosted edition, without a "zko_device"
    // and off the audio thread; in the other cases the event keeps the host's time for this box.
    const bool asSoonAsPossible =
        mEdition.mIsInStave && !mEdition.mIsZkoDevice && !velm::systhread_isaudiothread();
    return asSoonAsPossible ? 0 : velm::gettime_forobject(mOwner.host_object());
}
