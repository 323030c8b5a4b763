#pragma once

// The host object around a test patcher that has what the voice lacks: message and MIDI ports, outports,
// parameters with named values, and data references that own their memory or name a file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host_binding.h"
#include "standin.h"
#include "test_patcher.h"

using testing::ElementsAre;
using testing::IsEmpty;

/// Its parameters run from 0 to 3: p0 is a number, p1 on/off, p2 a choice of four, p3 hidden, p4 for
/// debugging and p5 a choice of "off" and "on".
///
/// Inlets: 0 messages ("in1"), 1 and 2 signals, 3 and 4 MIDI. Outlets: 0 and 1 signals, which copy the inputs
/// and add p0, 2 messages ("out3"), 3 MIDI, 4 other messages. "freq" is an inport, and so is
/// "notify", which must not cut the box off from the host's notifications.
class BoxPatcher : public test_support::TestPatcher {
public:
    static constexpr size_t kSound = 1, kDisplay = 2;  ///< Places in `refs`.

    /// Changes each patcher that is made, before the box sees it.
    static inline std::function<void(BoxPatcher&)> customise;
    static inline BoxPatcher* latest = nullptr;

    BoxPatcher();

    void getParameterInfo(ParameterIndex index, KIVO::ParameterInfo* info) const override;
    double constrainParameterValue(ParameterIndex, double value) const override {
        return std::clamp(value, 0.0, 3.0);
    }
    size_t getNumMidiInputPorts() const override { return 2; }
    size_t getNumMidiOutputPorts() const override { return 1; }
    const char* resolveTag(Tag tag) const override;
    void process(const double* const* inputs, size_t numInputs, double* const* outputs, size_t numOutputs,
                 size_t frames) override;

    std::vector<size_t> blockLengths;
};

/// A stand-in host that knows the class, and one box of it.
class BoxTest : public testing::Test {
protected:
    explicit BoxTest(const standin::HostOptions& options = {});
    ~BoxTest() override { BoxPatcher::customise = nullptr; }

    /// Makes the box anew. No block has run.
    void makeBox(std::function<void(BoxPatcher&)> customise = {}, const standin::Atoms& arguments = {});

    /// Starts audio with blocks of one millisecond, plays one, and forgets what reached the patcher so far.
    void startAndSettle();
    void playBlock() { host.processBlock(kFrames); }

    /// Has the patcher do something in the next block, once.
    void inNextBlock(std::function<void(KIVO::EngineInterface&)> action);

    static std::vector<std::string> consoleTexts();

    static constexpr long kFrames = 48;

    standin::Host host;
    std::optional<standin::Box> box;
    BoxPatcher* patcher = nullptr;
};

class DawBoxTest : public BoxTest {
protected:
    DawBoxTest() : BoxTest({.edition = standin::Edition::Daw}) {}
};
