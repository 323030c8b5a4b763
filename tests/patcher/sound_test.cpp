/*
 * Checks the real voice by what it puts out: against stored renders, after bad samples, and
 * against values worked out by hand for envelope, position and display. A test sets up a
 * `VoiceRig`, with a stored patch or a few parameters, plays input channels through it and looks
 * at the three outputs or the display. A rig keeps its state between calls of `play`, and several
 * tests build on that by playing twice. The last test measures what a block does to memory and
 * locks instead of how it sounds.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "json/json_preset.h"
#include "realtime_probe.h"
#include "voice_rig.h"

namespace {

using namespace fixtures;
using test_support::RealtimeProbe;
using testing::Each;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Gives the core a preset read from JSON, then the sound that the renders share. The sound's rate
// is set last, so it holds whatever the preset says.
void loadPatch(VoiceRig& voice, const std::string& name) {
    auto preset = std::make_unique<KIVO::PatcherState>();
    KIVO::convertJSONObjToPreset(nlohmann::json::parse(std::ifstream(renderPath(name + ".json"))), *preset);
    voice.core.setPreset(std::move(preset));
    voice.setSound(readSound(renderPath("sound.wav")));
    voice.set("Grains/pFileSR", kSoundRate);
    voice.set("Position/pFileSR", kSoundRate);
}

// One trigger on the first sample, with gate, velocity and LFO input held at 1. Needs at least one
// frame.
Channels note(size_t frames, double pitch = 0) {
    Channels inputs;
    for (double value : {0.0, 1.0, pitch, 1.0, 1.0}) inputs.emplace_back(frames, value);
    inputs[0][0] = 1;
    return inputs;
}

/// NaN when any sample is.
double energy(const std::vector<double>& samples) {
    double sum = 0;
    // Squares cannot cancel each other, so a single infinite sample also shows in the sum.
    for (double sample : samples) sum += sample * sample;
    return sum;
}

TEST(Sound, MatchesTheReferenceRendersAtAnyBlockSize) {
    const Channels controls = readSound(renderPath("controls.wav"));
    for (const std::string name : kRenderNames) {
        for (size_t blockSize : {1, 64, 1000}) {
            SCOPED_TRACE(name + " in blocks of " + std::to_string(blockSize));
            // A new rig for each block size, so that no state of the previous run can hide or
            // cause a difference.
            VoiceRig voice;
            loadPatch(voice, name);
            EXPECT_TRUE(matches(voice.play(controls, blockSize), readSound(renderPath(name + ".wav"))));
            // The display is compared as it stands after the last block, as a single channel.
            EXPECT_TRUE(matches({{voice.display.begin(), voice.display.end()}},
                                readSound(renderPath(name + ".display.wav"))));
        }
    }
}

// The voices advance by one block each in turn. Anything they shared by mistake, such as a static
// buffer, would carry from one into the next and spoil its match.
TEST(Sound, VoicesThatTakeTurnsOnOneThreadEachMatchTheirRender) {
    const Channels controls = readSound(renderPath("controls.wav"));
    std::vector<std::unique_ptr<VoiceRig>> voices;
    std::vector<Channels> heard;
    for (const std::string name : kRenderNames) {
        loadPatch(*voices.emplace_back(std::make_unique<VoiceRig>()), name);
        heard.emplace_back(3);
    }
    constexpr size_t kBlock = 64;
    for (size_t at = 0; at < controls[0].size(); at += kBlock) {
        Channels block;
        for (const auto& control : controls) {
            block.emplace_back(control.begin() + static_cast<long>(at),
                               control.begin() + static_cast<long>(std::min(at + kBlock, control.size())));
        }
        for (size_t v = 0; v < voices.size(); ++v) {
            const Channels outputs = voices[v]->play(block, kBlock);
            for (size_t c = 0; c < 3; ++c)
                heard[v][c].insert(heard[v][c].end(), outputs[c].begin(), outputs[c].end());
        }
    }
    for (size_t v = 0; v < voices.size(); ++v) {
        EXPECT_TRUE(matches(heard[v], readSound(renderPath(std::string(kRenderNames[v]) + ".wav"))))
            << kRenderNames[v];
    }
}

TEST(Sound, MayBeWrittenOverItsInputsAndToleratesMissingChannels) {
    Channels shared = readSound(renderPath("controls.wav"));
    for (auto& channel : shared) channel.resize(1000);
    // The second voice gets four inputs and no fifth. A missing input counts as silent, so the
    // first voice has to hear zeros there.
    std::fill(shared[4].begin(), shared[4].end(), 0);
    VoiceRig apart, inPlace;
    loadPatch(apart, "overlap-sine");
    loadPatch(inPlace, "overlap-sine");
    // Has to be played first, because the second voice overwrites `shared`.
    const Channels expected = apart.play(shared);

    // Left goes over the pitch input, right is left out, and the envelope goes over the trigger
    // input.
    const std::array outputs = {shared[2].data(), static_cast<double*>(nullptr), shared[0].data()};
    inPlace.core.process(VoiceRig::pointers<4>(shared, 0).data(), 4, outputs.data(), 3, 1000);
    EXPECT_TRUE(matches({shared[2], shared[0]}, {expected[0], expected[2]}));
}

TEST(Sound, ReturnsAfterOneBadSampleOnAnyInputOrInTheSound) {
    constexpr size_t kInSound = 5;
    // Positions 0 to 4 are the inputs, and 5 stands for the sound.
    for (const char* name : kRenderNames) {
        for (size_t where = 0; where <= kInSound; ++where) {
            for (double bad : {kNaN, kInfinity, -kInfinity}) {
                SCOPED_TRACE(testing::Message() << name << ", " << bad << " at " << where);
                VoiceRig voice;
                loadPatch(voice, name);
                const std::vector<float> sound = voice.sound;
                Channels spoilt = note(512);
                // Spoils the rig's buffer in place and keeps a copy, so that the same memory can
                // be put right below without handing over a new sound.
                if (where == kInSound) std::fill(voice.sound.begin(), voice.sound.end(), bad);
                // The first sample has the rest of the stretch after it, while the last one leaves
                // no time to recover before the next call.
                if (where != kInSound) spoilt[where][0] = spoilt[where][511] = bad;
                voice.play(spoilt);

                std::copy(sound.begin(), sound.end(), voice.sound.begin());
                for (const auto& output : voice.play(note(2000))) {
                    // NaN fails both comparisons, so this asks for output that is finite and not
                    // silent.
                    EXPECT_THAT(energy(output), testing::AllOf(testing::Gt(0), testing::Lt(kInfinity)));
                }
            }
        }
    }
}

TEST(Sound, ShowsNaNInItsOwnBlockEvenWhereNoDepthLetsItIn) {
    VoiceRig voice;
    loadPatch(voice, "overlap-sine");
    // A depth of 0 does not stop NaN, since 0 times NaN is NaN.
    for (const char* id : {"Env1/pKeyToRates", "Amp/pKeyToAmp"}) voice.set(id, 0);
    Channels inputs = note(64);
    inputs[2][40] = kNaN;
    const Channels outputs = voice.play(inputs);
    EXPECT_FALSE(std::isnan(outputs[0][39]));
    EXPECT_TRUE(std::isnan(outputs[0][40]));
}

TEST(Envelope, StaysWithinItsRangeAtTheHighestKey) {
    VoiceRig voice(44100);
    voice.set("Env1/pKeyToRates", 1);
    voice.set("Env1/pSustain", 0.25);
    const std::vector<double> level = voice.play(note(500, 127))[2];
    // At this key the attack is over within one sample and the decay within the next.
    EXPECT_EQ(level[0], 1);
    EXPECT_THAT(std::vector(level.begin() + 1, level.end()), Each(0.25));
}

// A gate outside 0..1 weights decay and release into a blend that could push the level away from its target.
TEST(Envelope, NeverRunsPastItsTargetWhateverTheGate) {
    struct Case {
        double gate, decay, release;
    };
    // The sustained levels are the gate times 0.5: 0.75, 1.5 and -0.25. The second lies above the
    // usual peak of 1 and the third below 0, so the limits below widen to take them in.
    for (const Case c : {Case{1.5, 1000, 100}, Case{3, 60000, 10}, Case{-0.5, 10, 90000}}) {
        SCOPED_TRACE(testing::Message() << "Gate " << c.gate);
        VoiceRig voice(48000);
        voice.set("Env1/pAttack", 5);
        voice.set("Env1/pDecay", c.decay);
        voice.set("Env1/pRelease", c.release);
        voice.set("Env1/pSustain", 0.5);
        Channels inputs = note(3 * 48000);
        std::fill(inputs[1].begin(), inputs[1].end(), c.gate);
        const std::vector<double> level = voice.play(inputs, 1000)[2];
        const auto [lowest, highest] = std::minmax_element(level.begin(), level.end());
        EXPECT_GE(*lowest, std::min(0.0, c.gate * 0.5));
        EXPECT_LE(*highest, std::max(1.0, c.gate * 0.5));
    }
}

TEST(Envelope, KeepsItsTimesWhenTheRateChanges) {
    VoiceRig voice(48000);
    voice.set("Env1/pAttack", 10);
    // 240 samples at 48000 Hz are 5 ms, half of the attack. At 96000 Hz they are 2.5 ms, a
    // quarter.
    EXPECT_NEAR(voice.play(note(240))[2].back(), 0.5, 1e-9);
    voice.core.prepareToProcess(96000, 64);
    EXPECT_NEAR(voice.play(note(240))[2].back(), 0.25, 1e-9);
}

/// Segments of two frames, whose position the display shows.
class Position : public testing::Test {
protected:
    Position() {
        // One second of silence at 48000 Hz, so a position of 0.1 is a tenth of a second.
        voice.setSound({std::vector<double>(48000)});
        voice.set("Grains/pMode", 2);
        voice.set("Grains/pFileSR", 48000);
        voice.set("Size/pGrainSize", 2.0 / 48000);
    }

    double afterATenthOfASecond() {
        // Each call goes on from the state that the previous one left.
        voice.play(note(4800));
        return voice.display[32];
    }

    VoiceRig voice;
};

TEST_F(Position, ScansOnceTheSoundsRateIsSet) {
    voice.set("Position/pScanRate", 1);
    voice.set("Position/pScanDistance", 1);
    // Without the sound's rate the scan stands still at the middle.
    EXPECT_NEAR(afterATenthOfASecond(), 0.5, 1e-4);
    voice.set("Position/pFileSR", 48000);
    // A tenth of a second at scan rate 1 moves a tenth of the sound: 0.5 + 0.1.
    EXPECT_NEAR(afterATenthOfASecond(), 0.6, 1e-4);
}

TEST_F(Position, LosesItsSpreadWhenBothDepthsGoToZero) {
    voice.set("Position/pFileSR", 48000);
    voice.set("Variation/pVariation", 1);
    voice.set("Position/pGlobalVariation", 1);
    voice.set("Position/pVariationToPosition", 400);
    // Proves that there is a spread to lose; otherwise the last check would pass without one.
    EXPECT_GT(afterATenthOfASecond(), 0.501);
    voice.set("Position/pGlobalVariation", 0);
    voice.set("Position/pVariationToPosition", 0);
    EXPECT_NEAR(afterATenthOfASecond(), 0.5, 1e-4);
}

// Until its first trigger the cloud has one grain, so the display has no second one to show.
TEST(Cloud, ShowsOnlyTheGrainsThatPlay) {
    VoiceRig voice;
    voice.setSound({std::vector<double>(48000, 0.5)});
    voice.set("Grains/pMode", 1);
    voice.set("Grains/pFileSR", 48000);
    Channels inputs = note(128);
    // Takes away the trigger that `note` puts on the first sample.
    inputs[0][0] = 0;
    inputs[0][110] = 1;  // in the pass in which the display is first due, at sample 99, but after it
    voice.play(inputs);
    EXPECT_EQ(voice.display[33], 0);
}

TEST(Cost, ABlockNeitherAllocatesNorLocks) {
    if (!RealtimeProbe::isAvailable()) GTEST_SKIP() << RealtimeProbe::kUnavailable;
    const Channels inputs = note(1000);
    Channels outputs(3, std::vector<double>(1000));
    for (const char* name : kRenderNames) {
        VoiceRig voice;
        loadPatch(voice, name);
        // Lets work that is done just once happen before the probe starts.
        voice.play(inputs);
        // This change and the tempo event are made before the probe, so that the blocks it watches
        // are the ones to follow them.
        voice.set("pNotePress", 0.5);
        voice.core.scheduleEvent(KIVO::TempoEvent{0, 93});
        const RealtimeProbe probe;
        for (int block = 0; block < 10; ++block) {
            // Calls the core directly, because the rig's `play` returns new vectors and would
            // itself allocate.
            voice.core.process(VoiceRig::pointers<5>(inputs, 0).data(), 5,
                               VoiceRig::pointers<3>(outputs, 0).data(), 3, 1000);
        }
        EXPECT_EQ(probe.violations(), test_support::RealtimeViolations{}) << name;
    }
}

}  // namespace
