/*
 * Gives tests a patcher whose state they can set and read directly, and which turns the events it
 * receives into lines of text. A parameter event is logged as it arrived and then goes through
 * setParameterValue, which clamps, stores and tells the engine; a preset takes the same path but
 * leaves no log line. The other event handlers just log, except that a clock event also calls its
 * hook. Hooks run last, so they see the state already updated. Setting a parameter and initialize
 * both call getEngine(), so the patcher needs its engine by then.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "KIVO.h"

namespace test_support {

/// The words with a space between them; numbers get up to six digits.
std::string joinWords(const auto& first, const auto&... rest) {
    std::ostringstream line;
    // The first word goes in alone so that the line has no leading space: "clock" and 3 give
    // "clock 3".
    line << first;
    ((line << ' ' << rest), ...);
    return line.str();
}

/// A small patcher that behaves as a real one does and writes down what reaches it.
///
/// Its parameters "p0", "p1", ... run from 0 to 1; a preset holds each under its id and "value". It has
/// two inputs and two outputs, which it fills with p0. Its references are "table" (internal) and, 32-bit
/// and external, "sound" and "display". Derive from it to change any of that; a test that wants it as the
/// linked patcher defines `GetPatcherFactoryFunction` to give `TestPatcher::create`.
class TestPatcher : public KIVO::NullPatcher {
public:
    using Milliseconds = KIVO::Milliseconds;
    using ParameterIndex = KIVO::ParameterIndex;
    using Tag = KIVO::Tag;

    static KIVO::PatcherInterface* create() { return new TestPatcher; }

    explicit TestPatcher(size_t parameterCount = 3) : values(parameterCount) {
        // The default count gives p0, p1 and p2, whose values all start at 0.
        for (size_t i = 0; i < parameterCount; ++i) ids.push_back(std::string("p").append(std::to_string(i)));
        // The order here fixes the indices that getDataRef takes: table is 0, sound 1 and display
        // 2.
        refs.push_back(KIVO::initDataRef("table", true, nullptr, "buffer~"));
        for (const char* name : {"sound", "display"}) {
            refs.push_back(KIVO::initDataRef(name, false, nullptr, "buffer~"));
            refs.back().type = {KIVO::DataType::Type::Float32, 0, 44100};
        }
    }

    /// The lines written since the last call, as "parameter 0 0.5 @ 10".
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    // Runs parallel to values, and getPreset reads both at the same index, so a test that adds an
    // id must add a value too.
    std::vector<std::string> ids;
    std::vector<double> values;
    std::vector<KIVO::DataRef> refs;
    bool fixedVectorSize = false;
    bool logging = true;  ///< Writing the log allocates.
    std::vector<std::string> log;

    /// Called, if set, after the patcher's own work.
    std::function<void()> onInitialize;
    std::function<void(size_t numInputs, size_t numOutputs)> onProcess;
    std::function<void(KIVO::ClockIndex clock, Milliseconds time)> onClock;
    std::function<void(ParameterIndex index)> onParameter;

    using NullPatcher::initialize;
    void initialize() override {
        // The start values are handed to the engine as changes at time 0; nothing is logged here.
        for (size_t i = 0; i < values.size(); ++i) getEngine()->scheduleParameterChange(i, values[i], 0);
        if (onInitialize) onInitialize();
    }

    size_t getNumParameters() const override { return ids.size(); }
    const char* getParameterName(ParameterIndex index) const override { return getParameterId(index); }
    const char* getParameterId(ParameterIndex index) const override {
        // The pointer reaches into ids, so it holds only until that string or the vector is
        // changed.
        return index < ids.size() ? ids[index].c_str() : "bogus";
    }
    void getParameterInfo(ParameterIndex, KIVO::ParameterInfo* info) const override { *info = {}; }
    double getParameterValue(ParameterIndex index) const override {
        // With no parameters this gives 0, so process then writes silence.
        return index < values.size() ? values[index] : 0;
    }
    double constrainParameterValue(ParameterIndex, double value) const override {
        return std::clamp(value, 0.0, 1.0);
    }
    // The range is already 0 to 1, so both conversions hand the value back unchanged.
    double convertToNormalizedParameterValue(ParameterIndex, double value) const override { return value; }
    double convertFromNormalizedParameterValue(ParameterIndex, double value) const override { return value; }

    void setParameterValue(ParameterIndex index, double value, Milliseconds) override {
        if (index >= values.size()) return;
        // Keeps the old value to compare with the clamped one. If 1 is stored and 1.5 comes in, 1
        // is stored again: the engine is still notified and onParameter still runs, but
        // presetTouched is not called.
        const double previous = std::exchange(values[index], constrainParameterValue(index, value));
        getEngine()->notifyParameterValueChanged(index, values[index], false);
        if (values[index] != previous) getEngine()->presetTouched();
        if (onParameter) onParameter(index);
    }

    void getPreset(KIVO::PatcherStateInterface& preset) override {
        for (size_t i = 0; i < ids.size(); ++i) preset.getSubState(ids[i].c_str()).add("value", values[i]);
    }
    void setPreset(Milliseconds time, KIVO::PatcherStateInterface& preset) override {
        for (size_t i = 0; i < ids.size(); ++i) {
            const KIVO::PatcherStateInterface* entry = preset.findSubState(ids[i].c_str());
            // Null if the preset lacks the id or its "value"; that parameter then keeps what it
            // has.
            if (const double* value = entry ? entry->findFloat("value") : nullptr) {
                setParameterValue(i, *value, time);
            }
        }
    }

    size_t getNumInputChannels() const override { return 2; }
    bool hasFixedVectorSize() const override { return fixedVectorSize; }
    void process(const double* const*, size_t numInputs, double* const* outputs, size_t numOutputs,
                 size_t frames) override {
        // The inputs are ignored, and p0 is constant over the whole block.
        for (size_t i = 0; i < numOutputs; ++i) std::fill_n(outputs[i], frames, getParameterValue(0));
        if (onProcess) onProcess(numInputs, numOutputs);
    }

    KIVO::DataRefIndex getNumDataRefs() const override {
        return static_cast<KIVO::DataRefIndex>(refs.size());
    }
    KIVO::DataRef* getDataRef(KIVO::DataRefIndex index) override {
        // The pointer goes straight into refs, so adding a reference later can leave it dangling.
        return index >= 0 && index < getNumDataRefs() ? &refs[index] : nullptr;
    }

    void processParameterEvent(ParameterIndex index, double value, Milliseconds time) override {
        // Logged before the clamp, so the line shows the value as sent: 1.5 is written as 1.5
        // though 1 is stored.
        note(time, "parameter", index, value);
        setParameterValue(index, value, time);
    }
    void processClockEvent(Milliseconds time, KIVO::ClockIndex clock, bool hasValue, double value) override {
        hasValue ? note(time, "clock", clock, value) : note(time, "clock", clock);
        if (onClock) onClock(clock, time);
    }
    void processMidiEvent(Milliseconds time, int port, const std::uint8_t* data, size_t length) override {
        note(time, "midi", port, length, +data[0], +data[1], +data[2]);
    }
    void processOutletEvent(KIVO::EngineLink*, size_t outlet, double value, Milliseconds time) override {
        note(time, "outlet", outlet, value);
    }
    void processOutletAtCurrentTime(KIVO::EngineLink*, size_t outlet, double value) override {
        // There is no time to write, so the line ends in "@ once".
        note("once", "outlet", outlet, value);
    }
    void processDataViewUpdate(KIVO::DataRefIndex index, Milliseconds time) override {
        note(time, "view", index);
    }
    void processNumMessage(Tag tag, Tag object, Milliseconds time, double number) override {
        note(time, "number", tag, object, number);
    }
    void processListMessage(Tag tag, Tag object, Milliseconds time,
                            const KIVO::listbase<double>& list) override {
        // Just the length is written, not the numbers: a list of three ends in "of 3" before the
        // time.
        note(time, "list", tag, object, "of", list.length());
    }
    void processBangMessage(Tag tag, Tag object, Milliseconds time) override {
        note(time, "bang", tag, object);
    }
    void processTempoEvent(Milliseconds time, double tempo) override { note(time, "tempo", tempo); }
    void processTransportEvent(Milliseconds time, KIVO::TransportState state) override {
        note(time, "transport", static_cast<int>(state));
    }
    void processBeatTimeEvent(Milliseconds time, double beats) override { note(time, "beat", beats); }
    void processTimeSignatureEvent(Milliseconds time, int numerator, int denominator) override {
        note(time, "signature", numerator, denominator);
    }

private:
    void note(const auto& time, const auto&... words) {
        // The time comes first as an argument but last in the line: 10, "parameter", 0 and 0.5
        // give "parameter 0 0.5 @ 10". With logging off no string is built, so nothing is
        // allocated here.
        if (logging) log.push_back(joinWords(words..., '@', time));
    }
};

}  // namespace test_support
