/*
 * Supplies the patcher and the fixture that the box tests share. `GetPatcherFactoryFunction` makes
 * a `BoxPatcher`, whose constructor leaves its address in `latest`, and `makeBox` picks it up
 * there once the host has made the box. Tests then change the patcher through `customise` before
 * the box uses it, or through `inNextBlock` during a block.
 */
#include "box_fixture.h"

#include <array>
#include <utility>

#include "embedded_description.h"

VELM_API velm::entry_point ext_main;

const char* const KIVO::kPatcherDescriptionText = R"({
    "inlets": [
        {"type": "event", "index": 1, "tag": "in1"},
        {"type": "signal", "index": 2, "tag": "in2"},
        {"type": "midi", "index": 3, "tag": "in3"},
        {"type": "signal", "index": 4, "tag": "in4", "comment": "Side chain"}],
    "outlets": [
        {"type": "signal", "index": 1, "tag": "out1"},
        {"type": "signal", "index": 2, "tag": "out2"},
        {"type": "event", "index": 3, "tag": "out3"}],
    "inports": [{"tag": "in1"}, {"tag": "freq"}, {"tag": "notify"}],
    "outports": [{"tag": "out3"}, {"tag": "info"}]
})";

KIVO::PatcherFactory GetPatcherFactoryFunction(KIVO::PlatformInterface* /*platform*/) {
    return []() -> KIVO::PatcherInterface* { return new BoxPatcher; };
}

BoxPatcher::BoxPatcher() : TestPatcher(6) {
    latest = this;
    if (customise) customise(*this);
}

void BoxPatcher::getParameterInfo(ParameterIndex index, KIVO::ParameterInfo* info) const {
    // Static, because `info` receives pointers into these arrays that must stay valid after the
    // return.
    static constexpr std::array kSwitch{"0", "1"}, kWords{"off", "on"};
    static constexpr std::array kShapes{"sine", "ramp", "square", "noise"};
    // The 9 of p2 lies above the range on purpose: `constrainParameterValue` brings it down to 3.
    // An index above 5 makes `at` throw.
    const std::array<KIVO::ParameterInfo, 6> infos{
        {{.initialValue = 2.5},
         {.steps = 2, .enumValues = kSwitch.data()},
         {.initialValue = 9, .steps = 4, .enumValues = kShapes.data()},
         {.visible = false},
         {.debug = true},
         {.steps = 2, .enumValues = kWords.data()}}};
    *info = infos.at(index);
}

const char* BoxPatcher::resolveTag(Tag tag) const {
    // "inner" appears in no port list of the description, so it is a tag with a name but no port.
    // An unknown tag gives an empty string, not null.
    for (const char* name : {"out3", "info", "inner"}) {
        if (KIVO::hashTag(name) == tag) return name;
    }
    return "";
}

void BoxPatcher::process(const double* const* inputs, size_t numInputs, double* const* outputs,
                         size_t numOutputs, size_t frames) {
    blockLengths.push_back(frames);
    TestPatcher::process(inputs, numInputs, outputs, numOutputs, frames);
    // Adds to what the base class has just written, so it has to come second. Channels without a
    // counterpart on the other side are left alone.
    for (size_t channel = 0; channel < std::min(numInputs, numOutputs); ++channel) {
        for (size_t i = 0; i < frames; ++i) outputs[channel][i] += inputs[channel][i];
    }
}

BoxTest::BoxTest(const standin::HostOptions& options) : host(options) {
    // Has to come before `makeBox`, which asks the host for the class by name.
    ext_main(nullptr);
    makeBox();
}

void BoxTest::makeBox(std::function<void(BoxPatcher&)> customise, const standin::Atoms& arguments) {
    // The old box has to go first. `emplace` alone would not do, because its argument, the new
    // box, is made before the old one is destroyed.
    box.reset();
    BoxPatcher::customise = std::move(customise);
    box.emplace(host.makeBox("quib_mono_24~", arguments));
    patcher = BoxPatcher::latest;
}

void BoxTest::startAndSettle() {
    host.startAudio({.sampleRate = 48000, .blockSize = kFrames});
    playBlock();
    patcher->takeLog();
}

void BoxTest::inNextBlock(std::function<void(KIVO::EngineInterface&)> action) {
    patcher->onProcess = [this, action = std::move(action)](size_t, size_t) mutable {
        // Empties `action` before running it. The hook stays installed but does nothing in later
        // blocks.
        if (action) std::exchange(action, nullptr)(*patcher->getEngine());
    };
}

std::vector<std::string> BoxTest::consoleTexts() {
    std::vector<std::string> texts;
    // The lines are taken, so the next call returns only newer ones.
    for (standin::ConsoleLine& line : standin::takeConsoleLines()) texts.push_back(std::move(line.text));
    return texts;
}
