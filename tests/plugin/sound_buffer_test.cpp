#include <cmath>

#include "plugin_fixture.h"

namespace plugin {
namespace {

struct SoundBufferTest : testing::Test {
    SoundBufferTest() {
        loadReferencePatch(box, "overlap-sine");
        host.startAudio();
    }

    /// The left side's peak, once what played before has died away.
    double peak() {
        host.advance(500);
        double highest = 0;
        for (int block = 0; block < 100; ++block) {
            host.processBlock(64);
            for (const double sample : box.output(0)) highest = std::max(highest, std::abs(sample));
        }
        return highest;
    }

    static constexpr double kAudible = 1e-4, kSilent = 1e-9;

    PluginHost host;
    standin::Box box = host.makeVoice({}, playingNotes());
};

TEST_F(SoundBufferTest, ThePlayingVoiceFollowsItsBuffer) {
    EXPECT_LT(peak(), kSilent);
    std::optional<standin::SampleBuffer> sound(std::in_place, "sound", referenceSound());
    box.set("SoundFile", {"sound"});
    EXPECT_GT(peak(), kAudible);

    // The old samples stay in memory behind the one frame that is left, where a stale size would find them.
    sound->resize(0, 1);
    sound->resize(1, 1);
    EXPECT_LT(peak(), kSilent);

    sound->assign(referenceSound());
    EXPECT_GT(peak(), kAudible);
    sound.reset();
    EXPECT_LT(peak(), kSilent);
}

TEST_F(SoundBufferTest, BoxesShareTheBufferOfTheirOwnName) {
    standin::SampleBuffer("SoundFile").assign(referenceSound());
    host.makeVoice();
    EXPECT_GT(peak(), kAudible);
}

}  // namespace
}  // namespace plugin
