#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "KIVO.h"
#include "host_binding.h"

/// A box's inlets and outlets, made from the patcher's description.
///
/// A fault in the description is never fatal. Where its list of inlets or outlets is missing or cannot be
/// read, signal ports are counted out from the patcher's channels. MIDI ports always are. Nothing changes
/// after construction, so any thread may ask.
class Iolets {
public:
    using Outlet = quon::outlet<>;

    /// [main]
    Iolets(quon::object_base& owner, const KIVO::BaseInterface& patcher, const nlohmann::json& description);

    /// For each of the patcher's signal inputs, the number of the inlet that feeds it.
    const std::vector<int>& signalInputMap() const { return mSignalInputMap; }

    /// The inports that are reached by a message of their name, not through an inlet.
    const std::vector<std::string>& inportTags() const { return mInportTags; }

    /// The tag of a message inlet; none for any other.
    std::optional<quon::symbol> inletTag(int inlet) const;

    /// The patcher's MIDI port behind an inlet; none for any other.
    std::optional<size_t> midiPort(int inlet) const;
    size_t midiPortCount() const { return mInlets.size() - mFirstMidiInlet; }

    /// Each is null when the box has no such outlet.
    Outlet* outletFor(quon::symbol tag) const;
    Outlet* portMessagesOutlet() const { return mPortMessagesOutlet.get(); }
    Outlet* midiOutlet() const { return mMidiOutlet; }

private:
    using Reader = void (Iolets::*)(const nlohmann::json& entry);
    struct Entry;

    /// False when the description has no such array, or an entry could not be read.
    bool readEach(const nlohmann::json& description, const std::string& kind, Reader read);
    std::optional<Entry> readEntry(const nlohmann::json& json);
    void readInlet(const nlohmann::json& json);
    void readOutlet(const nlohmann::json& json);
    void readInport(const nlohmann::json& json);
    void readOutport(const nlohmann::json& json);

    void addCountedInlets(const KIVO::BaseInterface& patcher, bool withSignals);
    void addCountedOutlets(const KIVO::BaseInterface& patcher, bool withSignals);
    void addSignalInlet(const std::string& text);
    void addInlet(const std::string& text, const std::string& type = {});
    Outlet* addOutlet(const std::string& text, const std::string& type = {});

    quon::object_base& mOwner;
    quon::logger mErrorLog;

    std::vector<std::unique_ptr<quon::inlet<>>> mInlets;
    std::vector<int> mSignalInputMap;
    std::unordered_map<int, quon::symbol> mInletTags;
    size_t mFirstMidiInlet = 0;
    bool mDescribesMidiInlet = false;
    std::vector<std::string> mInportTags;

    std::vector<std::unique_ptr<Outlet>> mOutlets;
    std::unordered_map<quon::symbol, size_t> mOutletIndexByTag;
    std::set<std::string> mOutletTags;
    Outlet* mMidiOutlet = nullptr;
    std::unique_ptr<Outlet> mPortMessagesOutlet;
};
