/*
 * Turns the patcher's JSON description, with its channel and MIDI port counts, into the box's
 * inlets and outlets, and fills the tables that later lookups use. The constructor reads each
 * array through readEach, which hands the entries to one reader, and then adds the counted ports.
 * An inlet's number is its position in mInlets, so inlets are only appended, and their table
 * entries are written just before them.
 */
#include "iolets.h"

#include <nlohmann/json.hpp>

#include "embedded_description.h"

namespace {

/// The label alone for a single port; otherwise with the numbers from 1.
std::vector<std::string> countedLabels(const std::string& label, size_t count) {
    std::vector<std::string> labels(count, label);
    // A count of 2 gives "Signal Inlet 1" and "Signal Inlet 2", a count of 1 plain "Signal Inlet",
    // and 0 an empty list.
    for (size_t i = 0; count > 1 && i < count; ++i) labels[i] += ' ' + std::to_string(i + 1);
    return labels;
}

}  // namespace

/// One element of "inlets" or "outlets".
struct Iolets::Entry {
    std::string type;
    std::string tag;
    long index = 0;
    std::string comment;

    std::string text(const std::string& label) const {
        return comment.empty() ? label + " #" + std::to_string(index) : comment;
    }
};

Iolets::Iolets(quon::object_base& owner, const KIVO::BaseInterface& patcher,
               const nlohmann::json& description)
    : mOwner(owner), mErrorLog(owner, quon::logger::level::error) {
    // An empty array counts as described: the box then gets no signal inlet, even when the patcher
    // has input channels.
    const bool inletsDescribed = readEach(description, "inlet", &Iolets::readInlet);
    const bool outletsDescribed = readEach(description, "outlet", &Iolets::readOutlet);
    readEach(description, "inport", &Iolets::readInport);
    addCountedInlets(patcher, !inletsDescribed);
    addCountedOutlets(patcher, !outletsDescribed);
    // Comes last because readOutport needs the complete set of outlet tags.
    readEach(description, "outport", &Iolets::readOutport);
}

std::optional<quon::symbol> Iolets::inletTag(int inlet) const {
    const auto found = mInletTags.find(inlet);
    return found == mInletTags.end() ? std::nullopt : std::optional(found->second);
}

std::optional<size_t> Iolets::midiPort(int inlet) const {
    // A negative number becomes a huge size_t and fails the range test. With mFirstMidiInlet 2 and
    // four inlets, inlet 3 gives port 1 and inlet 1 gives none.
    const auto number = static_cast<size_t>(inlet);
    if (number < mFirstMidiInlet || number >= mInlets.size()) return std::nullopt;
    return number - mFirstMidiInlet;
}

Iolets::Outlet* Iolets::outletFor(quon::symbol tag) const {
    const auto found = mOutletIndexByTag.find(tag);
    return found == mOutletIndexByTag.end() ? nullptr : mOutlets[found->second].get();
}

bool Iolets::readEach(const nlohmann::json& description, const std::string& kind, Reader read) {
    const auto entries = description.find(kind + 's');
    if (entries == description.end() || !entries->is_array()) return false;
    try {
        for (const nlohmann::json& entry : *entries) (this->*read)(entry);
        return true;
    } catch (const nlohmann::json::exception& failure) {
        mErrorLog << "exception processing " << kind << " json: " << failure.what() << quon::endl;
        return false;
    }
}

std::optional<Iolets::Entry> Iolets::readEntry(const nlohmann::json& json) {
    // An entry that lacks a key is skipped silently and the next is read; a value of the wrong
    // JSON type throws instead, which ends the loop in readEach.
    if (!json.contains("index") || !json.contains("tag") || !json.contains("type")) return std::nullopt;

    Entry entry;
    json.at("type").get_to(entry.type);
    json.at("tag").get_to(entry.tag);
    json.at("index").get_to(entry.index);
    entry.comment = json.value("comment", "");
    if (entry.type == "signal" || entry.type == "event" || entry.type == "midi") return entry;

    mErrorLog << "unknown iolet type " << entry.type << " for tag: " << entry.tag << quon::endl;
    return std::nullopt;
}

void Iolets::readInlet(const nlohmann::json& json) {
    const auto entry = readEntry(json);
    if (!entry) return;
    if (entry->type == "signal") {
        addSignalInlet(entry->text("Signal Inlet"));
    } else if (entry->type == "event") {
        mInletTags.emplace(mInlets.size(), entry->tag);
        addInlet(entry->text("Message Inlet"));
    } else {
        // Adds no inlet, as those for MIDI come from the patcher's port count. The flag only keeps
        // addCountedInlets from adding an attribute inlet.
        mDescribesMidiInlet = true;
    }
}

void Iolets::readOutlet(const nlohmann::json& json) {
    const auto entry = readEntry(json);
    if (!entry) return;
    // Signal and MIDI tags go in too, though outletFor finds only event outlets.
    mOutletTags.insert(entry->tag);
    if (entry->type == "signal") {
        addOutlet(entry->text("Signal Outlet"), "signal");
    } else if (entry->type == "event") {
        // The size before the outlet is added is the index it will have. Of two outlets with one
        // tag, the later is found.
        mOutletIndexByTag[entry->tag] = mOutlets.size();
        addOutlet(entry->text("Message Outlet"));
    }
}

void Iolets::readInport(const nlohmann::json& json) {
    if (!json.contains("tag")) return;
    const auto tag = json.at("tag").get<std::string>();
    if (!KIVO::isInletTag(tag)) mInportTags.push_back(tag);
}

void Iolets::readOutport(const nlohmann::json& json) {
    // One outlet serves all such outports, and it is made only for a tag that no described outlet
    // has.
    if (mPortMessagesOutlet || mOutletTags.contains(json.at("tag").get<std::string>())) return;
    mPortMessagesOutlet = std::make_unique<Outlet>(mOwner, "Port Messages Outlet");
}

void Iolets::addCountedInlets(const KIVO::BaseInterface& patcher, bool withSignals) {
    const size_t signals = withSignals ? patcher.getNumInputChannels() : 0;
    for (const std::string& text : countedLabels("Signal Inlet", signals)) addSignalInlet(text);
    if (mInlets.empty() && !mDescribesMidiInlet) addInlet("Attribute Inlet");

    // Must be taken after the last other inlet and before the first MIDI one, because midiPort and
    // midiPortCount treat everything from here on as MIDI.
    mFirstMidiInlet = mInlets.size();
    for (const std::string& text : countedLabels("Midi Inlet", patcher.getNumMidiInputPorts())) {
        addInlet(text);
    }
}

void Iolets::addCountedOutlets(const KIVO::BaseInterface& patcher, bool withSignals) {
    const size_t signals = withSignals ? patcher.getNumOutputChannels() : 0;
    for (const std::string& text : countedLabels("Signal Outlet", signals)) addOutlet(text, "signal");
    if (patcher.getNumMidiOutputPorts() != 0) mMidiOutlet = addOutlet("Midi Outlet");
}

void Iolets::addSignalInlet(const std::string& text) {
    mSignalInputMap.push_back(static_cast<int>(mInlets.size()));
    addInlet(text, "signal");
}

void Iolets::addInlet(const std::string& text, const std::string& type) {
    mInlets.push_back(std::make_unique<quon::inlet<>>(mOwner, text, type));
}

Iolets::Outlet* Iolets::addOutlet(const std::string& text, const std::string& type) {
    // The pointer stays valid when the vector grows, since it holds pointers to the outlets;
    // mMidiOutlet relies on that.
    return mOutlets.emplace_back(std::make_unique<Outlet>(mOwner, text, type)).get();
}
