// The voice against the plain model of its formulas, on patches and performances drawn from a seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "plain_voice.h"
#include "voice_rig.h"

namespace {

using namespace fixtures;

/// The same is done to both voices.
class Duet {
public:
    // The seed decides the patch, the performance and the block sizes, so a failure can be
    // repeated from its number. The standard leaves the algorithm of `uniform_real_distribution`
    // open, so another standard library may draw other patches from the same seed.
    explicit Duet(unsigned seed) : random_(seed), plain_(kFixedClock, randValues()) {
        sound_ = readSound(renderPath("sound.wav"));
        // One sound in ten has a channel fewer.
        if (chance(0.1)) sound_.pop_back();
        voice_.setSound(sound_);
        // The plain voice reads the rig's interleaved copy and owns nothing, so it has to be
        // pointed there again whenever the rig gets a new sound.
        plain_.setSound(voice_.sound.data(), sound_[0].size(), sound_.size());
        plain_.setDisplay(plainDisplay_.data(), plainDisplay_.size());
    }

    /// The sound of the reference renders, repeated to `frames` frames.
    void useRepeatedSound(size_t frames) {
        for (auto& channel : sound_) {
            const size_t length = channel.size();
            channel.resize(frames);
            // Reads one length back, which may itself be a copy, so the sound repeats as often as
            // needed. Fewer frames than the sound has just cut it short.
            for (size_t i = length; i < frames; ++i) channel[i] = channel[i - length];
        }
        voice_.setSound(sound_);
        plain_.setSound(voice_.sound.data(), frames, sound_.size());
    }

    void set(const std::string& id, double value) {
        voice_.set(id, value);
        plain_.set(id, value);
    }

    // 1000 is the largest block that `play` draws.
    void prepare(double rate) {
        voice_.core.prepareToProcess(rate, 1000);
        plain_.prepare(rate);
    }

    void drawRate() { prepare(pick({8000, 22050.5, 44100, 48000, 96000, 768000})); }

    // A share of 1 draws a value for every parameter. The voice's own note controls come first in
    // the list, so their namesakes in the modules can still get values of their own afterwards.
    void drawParameters(double share) {
        for (const plain::ParameterInfo& parameter : plain::Voice::parameters()) {
            if (chance(share)) set(parameter.id, drawValue(parameter));
        }
    }

    /// What a patch needs to be heard at all, and the choices that are mostly whole numbers.
    void drawEssentials() {
        // Overwrites what `drawParameters` drew for these ids, so it has to be called after it.
        for (const char* id : {"Grains/pFileSR", "Position/pFileSR"}) set(id, kSoundRate);
        for (const char* id : {"Env1/pAttack", "Env2/pAttack"}) set(id, logUniform(0.05, 50));
        for (const char* id : {"Env1/pDecay", "Env2/pDecay", "Env1/pRelease", "Env2/pRelease"}) {
            set(id, logUniform(10, 500));
        }
        // Repeated entries weigh the choice: 0 comes up in two of eight draws. 2.5 is a type that
        // the plain filter passes through.
        for (const char* id : {"Filter/pType1", "Filter/pType2"}) set(id, pick({0, 0, 1, 1, 2, 3, 4, 2.5}));
        for (const char* id : {"LFO/pTimeMode", "Pitch/pTimeMode"}) set(id, pick({0, 0, 1, 1, 2, 2, 1.5}));
        set("Filter/pFrequency", uniform(40, 120));
        set("Size/pGrainSize", logUniform(0.0005, 0.3));
        set("Grains/pMode", pick({0, 0, 0, 1, 1, 1, 2, 2, 2, 0.5}));
        set("LFO/pShape", pick({0, 1, 2, 3, 4, 5, 6, 2.5}));
    }

    /// Each input is steady, stepped or gliding.
    Channels drawPerformance(size_t frames) {
        // In the order of the voice's inputs: trigger, gate, pitch, velocity, LFO.
        Channels inputs(5, std::vector<double>(frames));
        const double triggerChance = pick({0, 0.001, 0.02});
        for (double& trigger : inputs[0]) trigger = chance(triggerChance) ? pick({1, 1, 0.5, -0.5}) : 0;
        // Mostly a single trigger at the start, but now and then none, or one held for 150
        // samples. `frames` must not be less than that.
        std::fill_n(inputs[0].begin(), static_cast<int>(pick({0, 1, 1, 1, 150})), 1);
        drawControl(inputs[1], [&] { return pick({1, 1, 1, 0, 0.5}); });
        drawControl(inputs[2], [&] { return pick({0, 12, uniform(-24, 24)}); });
        drawControl(inputs[3], [&] { return pick({1, uniform(0, 1)}); });
        drawControl(inputs[4], [&] { return pick({1, 1, 0}); });
        return inputs;
    }

    void play(const Channels& inputs) {
        const size_t frames = inputs[0].size();
        // Only the real voice is given a block size, since the plain one takes each sample by
        // itself. A result that depends on the size thus shows up as a difference.
        const Channels heard = voice_.play(inputs, static_cast<size_t>(pick({1, 17, 64, 64, 200, 1000})));
        Channels wanted(3, std::vector<double>(frames));
        // The arrays of pointers are temporaries and last until the call returns.
        plain_.process(VoiceRig::pointers<5>(inputs, 0).data(), VoiceRig::pointers<3>(wanted, 0).data(),
                       frames);
        // Appended, so that `agree` compares everything played since the voices were made.
        for (size_t c = 0; c < 3; ++c) {
            heard_[c].insert(heard_[c].end(), heard[c].begin(), heard[c].end());
            wanted_[c].insert(wanted_[c].end(), wanted[c].begin(), wanted[c].end());
        }
        heard_[3].insert(heard_[3].end(), voice_.display.begin(), voice_.display.end());
        wanted_[3].insert(wanted_[3].end(), plainDisplay_.begin(), plainDisplay_.end());
    }

    testing::AssertionResult agree() const { return matches(heard_, wanted_); }
    bool sounded() const {
        // Looks at the plain voice's left output alone. The threshold is -120 dB.
        return std::any_of(wanted_[0].begin(), wanted_[0].end(), [](double x) { return std::abs(x) > 1e-6; });
    }

    bool chance(double probability) { return uniform(0, 1) < probability; }
    // The entries are evaluated before one is chosen, so a random entry uses up numbers even when
    // it is not picked. The list must not be empty.
    double pick(std::initializer_list<double> choices) { return choices.begin()[random_() % choices.size()]; }

private:
    // Twelve different values, the multiples 1 to 12 of `kRandStep`.
    static plain::Voice::RandValues randValues() {
        plain::Voice::RandValues values;
        for (size_t k = 0; k < values.size(); ++k) values[k] = kRandStep * static_cast<int>(k + 1);
        return values;
    }

    double uniform(double low, double high) { return std::uniform_real_distribution(low, high)(random_); }
    // Equal ratios are equally likely: halfway between 10 and 500 lies about 70.7. `low` must be
    // above 0.
    double logUniform(double low, double high) { return low * std::pow(high / low, uniform(0, 1)); }

    double drawValue(const plain::ParameterInfo& parameter) {
        const double anywhere = uniform(parameter.minimum, parameter.maximum);
        // Two draws in six fall anywhere in the range, two at a tenth of such a value, one at 0
        // and one at an end. Where 0 lies outside the range, `plain::Voice::set` clamps it.
        return pick({anywhere, anywhere, anywhere / 10, anywhere / 10, 0,
                     chance(0.5) ? parameter.minimum : parameter.maximum});
    }

    template <typename Draw>
    void drawControl(std::vector<double>& samples, Draw draw) {
        // A change chance of 0 keeps the control steady. Without inertia a new target is reached
        // at once; with 0.99 each sample covers 1 % of the distance, so a move from 0 to 12 begins
        // with 0.12.
        const double changeChance = pick({0, 0.002}), inertia = pick({0, 0, 0.99});
        double target = draw(), value = target;
        for (double& sample : samples) {
            if (chance(changeChance)) target = draw();
            sample = value = target + inertia * (value - target);
        }
    }

    std::mt19937 random_;
    Channels sound_;
    VoiceRig voice_;
    plain::Voice plain_;
    std::vector<float> plainDisplay_ = std::vector<float>(kDisplayFrames);
    Channels heard_{4}, wanted_{4};  ///< The outputs, and the display after each stretch.
};

// Each seed plays three stretches on the same two voices, with changes of parameters and sometimes
// of the rate in between, so state left over from one patch has to agree under the next.
TEST(RandomPatches, SoundAsThePlainFormulasDo) {
    constexpr unsigned kPatches = 400;
    unsigned audible = 0;
    for (unsigned seed = 1; seed <= kPatches; ++seed) {
        Duet duet(seed);
        duet.drawRate();
        duet.drawParameters(duet.pick({0.1, 0.4, 1}));
        // After the free draw, which could otherwise leave most patches silent.
        duet.drawEssentials();
        for (int stretch = 0; stretch < 3; ++stretch) {
            duet.play(duet.drawPerformance(2000));
            duet.drawParameters(0.05);
            if (duet.chance(0.3)) duet.drawEssentials();
            if (duet.chance(0.2)) duet.drawRate();
        }
        EXPECT_TRUE(duet.agree()) << "seed " << seed;
        audible += duet.sounded();
    }
    // More than 300 of the 400 patches have to be heard, because two silent voices agree whatever
    // their formulas.
    EXPECT_GT(audible, kPatches * 3 / 4) << "silence matches too easily";
}

// While no module hears the LFO it makes no wave, but its phase and its last value run on as if it did.
TEST(RandomPatches, TheLfoRunsOnWhileNobodyHearsIt) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        Duet duet(seed);
        duet.prepare(48000);
        duet.drawEssentials();
        // Set after the essentials, which may have turned the filter on. At 0 the plain filter
        // does not read the LFO.
        duet.set("Filter/pType1", 0);
        duet.set("LFO/pShape", duet.pick({0, 1, 2, 3, 4}));
        duet.set("LFO/pRate", duet.pick({3, 7, 20}));
        duet.play(duet.drawPerformance(3000));
        duet.set("LFO/pShape", duet.pick({0, 1, 5, 6}));
        // Now the LFO is heard, and the second stretch shows where its phase got to during the
        // first.
        duet.set("Pitch/pLFOToPitch", 2);
        duet.play(duet.drawPerformance(3000));
        EXPECT_TRUE(duet.agree()) << "seed " << seed;
    }
}

// With round numbers a grain ends, or a wave turns, exactly on a sample, and the last bit decides on which.
TEST(RoundNumbers, RestartOnTheSameSampleAsThePlainFormulas) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Duet duet(seed);
        duet.prepare(48000);
        for (const char* id : {"Grains/pFileSR", "Position/pFileSR"}) duet.set(id, duet.pick({24000, 48000}));
        duet.set("Env1/pSustain", 1);
        // Takes the modes 0, 1 and 2 in turn, twenty seeds each.
        duet.set("Grains/pMode", seed % 3);
        duet.set("Grains/pDensity", duet.pick({2, 5, 10}));
        // In seconds: at 48000 Hz these are 480, 960, 2400 and 6000 samples, without a remainder.
        duet.set("Size/pGrainSize", duet.pick({0.01, 0.02, 0.05, 0.125}));
        duet.set("Shape/pShape", duet.pick({0, 0.25, 0.5}));
        duet.set("Position/pScanRate", duet.pick({0.5, 1}));
        duet.set("Position/pScanDistance", duet.pick({0.1, 0.25}));
        duet.set("Position/pScanLoopOn", duet.pick({0, 1}));
        duet.set("Position/pLFOToPosition", 0.1);
        duet.set("LFO/pRate", duet.pick({10, 12, 20}));
        duet.set("LFO/pShape", duet.pick({1, 2, 4, 5}));
        Channels inputs(5);
        // A quarter of a second with the gate held open and the other inputs at 0, apart from the
        // one trigger below.
        for (size_t c = 0; c < 5; ++c) inputs[c].assign(12000, c == 1 ? 1 : 0);
        inputs[0][0] = 1;
        duet.play(inputs);
        EXPECT_TRUE(duet.agree()) << "seed " << seed;
    }
}

// A square or quantised LFO, or a stepped Pitch, takes a sum of semitones away from 0 and back to exactly 0.
TEST(RoundNumbers, ComeBackToZeroAsThePlainFormulasDo) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Duet duet(seed);
        // The sound too gets a round length, half a second or a second at 48000 Hz.
        duet.useRepeatedSound(static_cast<size_t>(duet.pick({24000, 48000})));
        duet.prepare(48000);
        for (const char* id : {"Grains/pFileSR", "Position/pFileSR"}) duet.set(id, duet.pick({24000, 48000}));
        duet.set("Env1/pSustain", 1);
        duet.set("Grains/pMode", seed % 3);
        duet.set("Grains/pDensity", duet.pick({2, 5}));
        duet.set("Size/pGrainSize", duet.pick({0.001, 0.002, 0.005, 0.01, 0.02}));
        duet.set("Size/pLFOToSize", duet.pick({0, 12, -12, 24}));
        duet.set("Size/pKeyToSize", duet.pick({0, 0, 1}));
        duet.set("LFO/pShape", duet.pick({0, 1, 4, 4, 5}));
        duet.set("LFO/pLFOQuant", duet.pick({0, 0.5, 1}));
        duet.set("LFO/pTimeMode", duet.pick({0, 1}));
        // 48000 divides evenly by each of these, into 9600, 4800, 4000 and 2400.
        duet.set("LFO/pRate", duet.pick({5, 10, 12, 20}));
        duet.set("LFO/pGlobalTime", duet.pick({4, 8}));
        duet.set("LFO/pBeatTime", duet.pick({2, 4, 2.5, 4.5}));
        duet.set("LFO/pLFOKeyToRate", duet.pick({0, 1}));
        Channels inputs(5);
        // Gate and LFO input are held at 1, the rest at 0.
        for (size_t c = 0; c < 5; ++c) inputs[c].assign(12000, c == 1 || c == 4 ? 1 : 0);
        inputs[0][0] = 1;
        const size_t step = static_cast<size_t>(duet.pick({1000, 3000}));
        // An octave up for one step and back to 0: with a step of 3000, samples 3000 to 5999 are
        // at 12.
        for (size_t i = step; i < 2 * step; ++i) inputs[2][i] = 12;
        duet.play(inputs);
        EXPECT_TRUE(duet.agree()) << "seed " << seed;
    }
}

}  // namespace
