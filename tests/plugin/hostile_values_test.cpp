// NaN, infinities and huge numbers wherever a host or its user can put them: on the inputs, in the
// attributes, in the sound and in the presets.

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>

#include "plugin_fixture.h"

namespace plugin {
namespace {

using Limits = std::numeric_limits<double>;
using nlohmann::json;

constexpr double kNaN = Limits::quiet_NaN(), kInfinity = Limits::infinity();

/// Draws one hostile patch after another from its seed.
class Hostility {
public:
    explicit Hostility(unsigned seed) : random_(seed) {}

    /// Mostly a number, at times of another kind or none.
    standin::Atoms attributeValue(const ParameterRange& range) {
        switch (random_() % 20) {
            case 0: return {};
            case 1: return {"text"};
            case 2: return {pick({Limits::max(), Limits::lowest()})};
            case 3: return {number(range), number(range)};
            default: return {number(range)};
        }
    }

    /// A number for a share of the parameters.
    json preset(double share) {
        json preset = json::object();
        for (const ParameterRange& range : parameterRanges()) {
            if (chance(share)) preset[placeOf(range.id)] = number(range);
        }
        return preset;
    }

    /// The ends of the range, just beyond them, within, and far outside.
    double number(const ParameterRange& range) {
        switch (random_() % 10) {
            case 0: return range.minimum;
            case 1: return range.maximum;
            case 2: return std::nextafter(range.minimum, -kInfinity);
            case 3: return std::nextafter(range.maximum, kInfinity);
            case 4: return pick({0.0, Limits::denorm_min(), -Limits::denorm_min(), 1e-300});
            case 5:
            case 6: return bad();
            default: return uniform(range.minimum, range.maximum);
        }
    }

    double bad() {
        return pick({kNaN, kInfinity, -kInfinity, 1e300, -1e300, Limits::max(), Limits::lowest(), 1e20});
    }

    /// Of 0, 1, 2 or more frames and up to four channels, with bad samples among good ones, at a rate that
    /// may be none.
    standin::Sound sound() {
        const long frames = static_cast<long>(pick({0, 1, 2, 2, 3, uniform(4, 3000)}));
        const long channels = static_cast<long>(pick({0, 1, 2, 2, 4}));
        const double badShare = pick({0, 0.001, 0.1, 1});
        standin::Sound sound{.samples = {},
                             .channels = channels,
                             .sampleRate = pick({44100, 44100, 1, 0, -1, kNaN, kInfinity})};
        for (long i = 0; i < frames * channels; ++i) {
            const bool isBad = chance(badShare);
            sound.samples.push_back(static_cast<float>(
                isBad ? pick({kNaN, kInfinity, -kInfinity, 3e38, -3e38}) : std::sin(i * 0.05)));
        }
        return sound;
    }

    /// A note of sorts, with bad samples on any input.
    void inputs(standin::Box& box, long frames) {
        const double badShare = pick({0, 0, 0.01, 0.3, 1});
        const double gate = pick({0, 1}), pitch = uniform(-60, 60), velocity = uniform(0, 1),
                     lfo = pick({0, 1});
        for (long i = 0; i < frames; ++i) {
            const std::array<double, 5> values = {chance(0.02) ? 1.0 : 0.0, gate, pitch, velocity, lfo};
            for (size_t inlet = 0; inlet < values.size(); ++inlet)
                box.input(inlet)[i] = chance(badShare) ? bad() : values[inlet];
        }
    }

    bool chance(double probability) { return uniform(0, 1) < probability; }
    double uniform(double low, double high) { return std::uniform_real_distribution(low, high)(random_); }
    double pick(std::initializer_list<double> choices) { return choices.begin()[random_() % choices.size()]; }

private:
    std::mt19937 random_;
};

/// The first and last seed for an edition: the first half of all for one, the second for the other.
std::pair<unsigned, unsigned> seedsToTry(standin::Edition edition) {
    if (const char* seed = std::getenv("QUIB_PATCH_SEED")) {
        const auto only = static_cast<unsigned>(std::atoi(seed));
        return {only, only};
    }
    constexpr unsigned kHalf = 5000;  // of 10,000
    return edition == standin::Edition::Standalone ? std::pair{1U, kHalf} : std::pair{kHalf + 1, 2 * kHalf};
}

struct HostileValuesTest : testing::TestWithParam<standin::Edition> {
    static constexpr long kMostFrames = 512, kNoteBlock = 256;
    static constexpr int kMostNoteBlocks = 16;

    HostileValuesTest() {
        loadReferencePatch(box, "overlap-sine");
        ordinary = standin::dictionaryFromJson(savePreset(box));
        host.startAudio({.blockSize = kMostFrames});
        ordinaryPeak = playNote(true);
    }

    /// One patch on the attributes, in presets, in the sound and the display, and on the inputs of a few
    /// blocks.
    void playHostile(unsigned seed) {
        Hostility draw(seed);
        const double share = draw.pick({0.02, 0.2, 1});
        const auto setSome = [&] {
            if (draw.chance(0.2)) return loadPreset(box, draw.preset(share));
            for (const ParameterRange& range : parameterRanges()) {
                if (draw.chance(share)) box.set(range.id, draw.attributeValue(range));
            }
        };
        setSome();
        if (draw.chance(0.3)) sound.assign(draw.sound());
        if (draw.chance(0.05)) sound.setSampleRate(draw.bad());
        if (draw.chance(0.05)) display.resize(static_cast<long>(draw.pick({0, 1, 2, 65})), 1);
        if (draw.chance(0.05)) box.set("SoundFile", {draw.chance(0.5) ? "nothing" : "ZephViz"});
        for (int block = static_cast<int>(draw.pick({1, 2, 3})); block > 0; --block) {
            const long frames = static_cast<long>(draw.pick({1, 2, 17, 64, 64, 256, kMostFrames}));
            draw.inputs(box, frames);
            host.processBlock(frames);
            if (draw.chance(0.3)) setSome();
        }
    }

    /// How many blocks a new note takes to sound as it should after an ordinary preset and sound; 0 when
    /// it does not within `kMostNoteBlocks`.
    int blocksToSound() {
        box.setValue(ordinary.get());
        sound.assign(referenceSound());
        display.resize(fixtures::kDisplayFrames, 1);
        box.set("SoundFile", {"SoundFile"});
        for (int block = 1; block <= kMostNoteBlocks; ++block) {
            const double peak = playNote(block == 1);
            if (peak > ordinaryPeak / 10 && peak < ordinaryPeak * 10) return block;
        }
        return 0;
    }

    /// A block of a held note, struck anew at its start if asked; the peak of both sides, or NaN when an
    /// output is not finite.
    double playNote(bool strike) {
        constexpr std::array<double, 5> kNote = {0, 1, 0, 1, 1};
        for (size_t inlet = 0; inlet < kNote.size(); ++inlet)
            std::fill_n(box.input(inlet).begin(), kNoteBlock, kNote[inlet]);
        box.input(Trigger)[0] = strike;
        host.processBlock(kNoteBlock);
        double peak = 0;
        for (size_t outlet = 0; outlet < box.outlets().size(); ++outlet) {
            for (const double sample : box.output(outlet).first(kNoteBlock)) {
                if (!std::isfinite(sample)) return kNaN;
                if (outlet != 2) peak = std::max(peak, std::abs(sample));
            }
        }
        return peak;
    }

    PluginHost host{{.edition = GetParam()}};
    standin::SampleBuffer sound{"SoundFile", referenceSound()};
    standin::SampleBuffer display{"ZephViz", {std::vector<float>(fixtures::kDisplayFrames)}};
    standin::Box box = host.makeVoice();
    standin::Dictionary ordinary;
    double ordinaryPeak = 0;  ///< Of the first block of a note.
};

// QUIB_PATCH_SEED=N in the environment plays only the patch of that seed, on a new box.
TEST_P(HostileValuesTest, AfterAnyPatchAnOrdinaryPresetAndANewNoteSoundAgain) {
    ASSERT_EQ(parameterRanges().size(), 149U);
    ASSERT_GT(ordinaryPeak, 1e-3);
    const auto [first, last] = seedsToTry(GetParam());
    for (unsigned seed = first; seed <= last; ++seed) {
        playHostile(seed);
        const json saved = savePreset(box);
        for (const ParameterRange& range : parameterRanges()) {
            const json& value = saved.at(placeOf(range.id));
            ASSERT_TRUE(value.is_number() && range.holds(value))
                << range.id << " holds " << value << " after the patch of seed " << seed;
        }
        ASSERT_GT(blocksToSound(), 0) << "after the patch of seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, HostileValuesTest, testing::ValuesIn(kEditions),
                         [](const auto& test) { return nameOf(test.param); });

/// A preset of a wrong shape, and the parameters that it names validly, with the values that they end at.
struct WrongPreset {
    const char* name;
    json preset;
    std::map<std::string, double> changes = {};
};

/// A preset of one parameter, beneath the modules' key again and again, far deeper than any preset goes.
standin::Dictionary nestedDeeply(int levels) {
    standin::Dictionary inner = standin::dictionaryFromJson(presetWith("Amp/pLevel", 0));
    for (int level = 0; level < levels; ++level) {
        standin::Dictionary outer(velm::dictionary_new());
        velm::dictionary_appenddictionary(outer.get(), velm::gensym("__sps"), inner.release());
        inner = std::move(outer);
    }
    return inner;
}

TEST(WrongPresets, ChangeOnlyTheParametersThatTheyValidlyName) {
    json notFinite;
    notFinite["__sps"]["Amp"]["pLevel"]["value"] = -kInfinity;
    notFinite["__sps"]["Amp"]["pVelocityToAmp"]["value"] = kInfinity;
    notFinite["__sps"]["Amp"]["pKeyToAmp"]["value"] = kNaN;
    notFinite["__sps"]["Env1"]["pDecay"]["value"] = 1e300;

    const std::vector<WrongPreset> presets = {
        {"no modules", R"({"__sps": 5, "Amp": {"pLevel": {"value": 2}}, "pLevel": {"value": 2}})"_json},
        {"modules of another kind", R"({"__sps": "Amp"})"_json},
        {"a list of numbers for the modules", R"({"__sps": [1, 2]})"_json},
        {"a list of modules", R"({"__sps": [{"Amp": {"pLevel": {"value": -3}}}]})"_json},
        {"a module of another kind",
         R"({"__sps": {"Amp": 1, "Env1": [1, 2], "Filter": {"pFrequency": {"value": 80}}}})"_json,
         {{"Filter/pFrequency", 80}}},
        {"a parameter's number without its key",
         R"({"__sps": {"Env1": {"pAttack": 5, "pDecay": {"value": 123.5}}}})"_json,
         {{"Env1/pDecay", 123.5}}},
        {"values of other kinds",
         R"({"__sps": {"Amp": {"pLevel": {"value": "loud"}, "pKeyToAmp": {"value": [0.1, 0.2]},
                               "pLFOToAmp": {"value": {"value": 3}}, "pVelocityToAmp": {"value": null},
                               "pPressToAmp": {"value": 0.5}}}})"_json,
         {{"Amp/pPressToAmp", 0.5}}},
        {"names that are no parameter's",
         R"({"__sps": {"Amp": {"pNothing": {"value": 1}}, "Nobody": {"pLevel": {"value": 1}},
                       "Amp/pLevel": {"value": 2}},
             "Amp/pLevel": {"value": 3}})"_json},
        {"numbers beyond the range or not finite",
         notFinite,
         {{"Amp/pLevel", -60}, {"Amp/pVelocityToAmp", 36}, {"Env1/pDecay", 60000}}},
        {"more beside the value",
         R"({"__presetid": 7, "__sps": {"Amp": {"pLevel": {"value": -3, "extra": [1, "x"], "values": 4}}}})"_json,
         {{"Amp/pLevel", -3}}},
        {"a list of parameters", R"({"__sps": {"Amp": {"pLevel": [{"value": -3}, 2]}}})"_json},
        {"nothing", json::object()},
    };

    PluginHost host;
    standin::Box box = host.makeVoice();
    loadReferencePatch(box, "cloud-hold");
    const json before = savePreset(box);
    const standin::Dictionary original = standin::dictionaryFromJson(before);
    const auto expectChanged = [&](const std::map<std::string, double>& changes) {
        const json after = savePreset(box);
        for (const ParameterRange& range : parameterRanges()) {
            const auto change = changes.find(range.id);
            const json expected =
                change == changes.end() ? before.at(placeOf(range.id)) : json(change->second);
            EXPECT_EQ(after.at(placeOf(range.id)), expected) << range.id;
        }
        box.setValue(original.get());
    };

    for (const WrongPreset& preset : presets) {
        SCOPED_TRACE(preset.name);
        loadPreset(box, preset.preset);
        expectChanged(preset.changes);
    }
    SCOPED_TRACE("nested deeply");
    box.setValue(nestedDeeply(1000).get());
    expectChanged({});
}

}  // namespace
}  // namespace plugin
