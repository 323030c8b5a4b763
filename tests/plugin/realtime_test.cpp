#include <optional>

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

}  // namespace
}  // namespace plugin
