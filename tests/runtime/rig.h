/*
 * Supplies the fixture and helpers that the runtime tests share. Rig joins a TestPatcher, which
 * logs what goes into the patcher, to a RecordingHandler, which logs what comes out of the core,
 * both as lines such as "tempo 90 @ 100". A test acts on the core or its engine, calls run() to
 * let time pass, then takes the logs and compares them. Taking a log empties it, so each
 * comparison covers what happened since the one before.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KIVO.h"
#include "test_patcher.h"

namespace KIVO {

using test_support::joinWords;
using test_support::TestPatcher;
using testing::ElementsAre;
using testing::IsEmpty;
using Kind = ParameterEventInterface::Type;
using Lines = std::vector<std::string>;

/// Writes down what it hears, in the words of the test patcher's log.
class RecordingHandler : public EventHandler {
public:
    /// Drains the interface, and gives what was heard since the last call.
    Lines take() {
        // Draining comes first, so that events still waiting in the interface are part of the
        // lines returned. The handler must already be linked to an interface.
        linkedInterface->drainEvents();
        return std::exchange(log_, {});
    }

    int wakeUps = 0;
    // Off by default, so that "touched" presets do not clutter the expected lines of tests about
    // other things.
    bool hearsTouches = false;
    std::function<void(const std::string& line)> onEvent;
    // Replaced by each message, whatever its type, so read it before another message arrives.
    std::shared_ptr<listbase<double>> lastList;

private:
    void eventsAvailable() override { ++wakeUps; }
    void handleParameterEvent(const ParameterEvent& e) override { note(e, "parameter", e.index, e.value); }
    void handleMidiEvent(const MidiEvent& e) override {
        // The plus turns each byte into an int, so that it is written as a number and not as a
        // character. Three bytes are written whatever the length: a single 248 gives "1 248 0 0"
        // after the port.
        note(e, "midi", e.port, e.length, +e.data[0], +e.data[1], +e.data[2]);
    }
    void handleMessageEvent(const MessageEvent& e) override {
        lastList = e.list;
        note(e, "message", static_cast<int>(e.type), e.tag, e.objectId, e.number);
    }
    void handlePresetEvent(const PresetEvent& e) override {
        // Indexed by the value of PresetEvent::Type, so the names must keep the order of that
        // enum.
        static constexpr const char* kNames[] = {"set", "touched", "get", "begin", "end"};
        if (hearsTouches || e.type != PresetEvent::Type::Touched) {
            note(e, "preset", kNames[static_cast<int>(e.type)]);
        }
    }
    void handleTempoEvent(const TempoEvent& e) override { note(e, "tempo", e.tempo); }
    void handleTransportEvent(const TransportEvent& e) override {
        note(e, "transport", static_cast<int>(e.state));
    }
    void handleBeatTimeEvent(const BeatTimeEvent& e) override { note(e, "beat", e.position); }
    void handleTimeSignatureEvent(const TimeSignatureEvent& e) override {
        note(e, "signature", e.numerator, e.denominator);
    }
    void handleStartupEvent(const StartupEvent& e) override {
        note(e, "startup", e.type == StartupEvent::Type::Begin ? "begin" : "end");
    }

    void note(const auto& event, const auto&... words) {
        // The callback gets this local copy, not the element in log_, so it may call take()
        // without losing the text it is reading.
        const std::string line = joinWords(words..., '@', event.time);
        log_.push_back(line);
        if (onEvent) onEvent(line);
    }

    Lines log_;
};

/// A core object past its start-up, standing at 100 ms. At 1000 Hz a frame is a millisecond.
class Rig : public testing::Test {
protected:
    // One frame gets the core through its start-up before the clock is moved. The logs are emptied
    // last, and the wake-ups zeroed after the drain, so that a test starts with nothing from this
    // phase.
    Rig() {
        core.prepareToProcess(1000, 10);
        run(1);
        core.setCurrentTime(100);
        patcher->takeLog();
        handler.take();
        handler.wakeUps = 0;
    }

    // The default of 10 frames is 10 ms here: the first run() of a test covers 100 to 110.
    void run(size_t frames = 10) { core.process(nullptr, 0, nullptr, 0, frames); }
    EngineInterface& engine() { return *patcher->getEngine(); }

    // Declared before the core and so destroyed after it, since the core holds a pointer to it.
    RecordingHandler handler;
    TestPatcher* patcher = new TestPatcher;
    CoreObject core{PatcherPtr(patcher), &handler};
};

inline std::unique_ptr<PatcherState> makePreset(
    std::initializer_list<std::pair<const char*, double>> values) {
    auto preset = std::make_unique<PatcherState>();
    // getSubState makes the entry if it is not there. An id given twice keeps its first value, as
    // add leaves an existing key alone.
    for (const auto& [id, value] : values) preset->getSubState(id).add("value", value);
    return preset;
}

/// NaN when the preset lacks it.
inline double valueIn(const PatcherState& preset, const char* id) {
    // An id that holds something other than a sub-state counts as lacking too. As NaN equals
    // nothing, an equality check on a missing value fails.
    const PatcherState* entry = preset.findSubState(id);
    return entry ? *entry->findFloat("value") : std::numeric_limits<double>::quiet_NaN();
}

/// Current for its lifetime: it keeps what is printed, counts blocks, and can run out of memory.
class SpyPlatform : public PlatformInterfaceStdLib {
public:
    SpyPlatform() { Platform::instance() = this; }
    // Puts back the standard instance, not the one that was current before, so two spies must not
    // overlap.
    ~SpyPlatform() override { Platform::instance() = &platformInstance; }

    void printMessage(const char* text) override { printed.emplace_back(text); }
    void* malloc(size_t bytes) override { return grant() ? PlatformInterfaceStdLib::malloc(bytes) : nullptr; }
    void* calloc(size_t count, size_t bytes) override {
        return grant() ? PlatformInterfaceStdLib::calloc(count, bytes) : nullptr;
    }
    void free(void* block) override {
        // Counts down on each call, so the balance holds just for blocks that were both made and
        // freed while this spy was current.
        --liveBlocks;
        PlatformInterfaceStdLib::free(block);
    }

    Lines printed;
    int liveBlocks = 0;
    bool exhausted = false;

private:
    // A refused request is not counted, as the caller gets null and has nothing to free.
    bool grant() {
        if (!exhausted) ++liveBlocks;
        return !exhausted;
    }
};

}  // namespace KIVO
