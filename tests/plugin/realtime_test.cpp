#include <malloc.h>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "plugin_fixture.h"
#include "realtime_probe.h"

namespace plugin {
namespace {

using test_support::RealtimeProbe;

TEST(Perform, NeitherAllocatesFreesNorLocksOnceWarm) {
    if (!RealtimeProbe::isAvailable()) GTEST_SKIP() << RealtimeProbe::kUnavailable;
    constexpr int kWarmUp = 10, kBlocks = 10000;

    for (const standin::Edition edition : kEditions) {
        std::optional<RealtimeProbe> probe;
        size_t violations = 0;
        const auto play = playingNotes().before;
        const standin::BlockHooks watch{
            .before = [&](const standin::Signals& signals) { play(signals), probe.emplace(); },
            .after = [&](const standin::Signals&) { violations += probe->violations().total(); }};

        PluginHost host({.edition = edition});
        const standin::SampleBuffer sound("SoundFile", referenceSound());
        const standin::SampleBuffer display("ZephViz", {std::vector<float>(fixtures::kDisplayFrames)});
        standin::Box box = host.makeVoice({}, watch);
        standin::setTransportState({.running = 1});
        host.startAudio();

        for (int block = -kWarmUp; block < kBlocks; ++block) {
            if (block == 0) violations = 0;
            if (block % 1000 == 0) loadReferencePatch(box, fixtures::kRenderNames.at(block / 1000 % 6));
            box.set("Filter/pFrequency", {block % 136});
            host.onScheduler([&] { box.set("pNotePress", {block % 100 / 100.0}); });
            host.processBlock(64);
        }
        EXPECT_EQ(violations, 0U) << nameOf(edition);
    }
}

/// Under three eighths of a mebibyte at any block size: a box's runtime, attributes and voice, less the
/// tables that all boxes share. Its vectors are the caller's, and the box before it has made the wires that
/// the boxes of a thread share.
TEST(Cost, ABoxHoldsLittleOfItsOwnWhateverTheBlockSize) {
    if (!RealtimeProbe::isAvailable()) GTEST_SKIP() << RealtimeProbe::kUnavailable;
    constexpr size_t kInputs = 5, kOutputs = 3;
    const auto inUse = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
    const auto boxFor = [&](long frames) {
        std::vector<std::vector<double>> samples(2 * (kInputs + kOutputs), std::vector<double>(frames));
        std::vector<double*> vectors;
        for (std::vector<double>& signal : samples) vectors.push_back(signal.data());
        const auto connect = [&](standin::Box& box, size_t which) {
            const std::span<double* const> own(&vectors[which * (kInputs + kOutputs)], kInputs + kOutputs);
            box.connect(own.first(kInputs), own.last(kOutputs));
        };

        PluginHost host;
        standin::Box first = host.makeVoice();
        connect(first, 0);
        host.startAudio({.blockSize = frames});
        host.processBlock(frames);
        // A box made now gets the host's own vectors of one frame, which it then gives up for the caller's.
        host.configureAudio({.blockSize = 1});

        const size_t before = inUse();
        standin::Box box = host.makeVoice();
        connect(box, 1);
        host.startAudio({.blockSize = frames});
        for (int block = 0; block < 10; ++block) host.processBlock(frames);
        return inUse() - before;
    };
    boxFor(64);  // makes what a process makes once
    const size_t small = boxFor(64), large = boxFor(16384);
    EXPECT_LT(large, 3 << 17);
    EXPECT_LT(large - std::min(large, small), 1 << 12) << "grows with the block size";
}

}  // namespace
}  // namespace plugin
