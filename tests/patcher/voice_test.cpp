// The voice as a patcher: its parameters, presets, data references, transport and messages.

#include <gmock/gmock.h>
#include <malloc.h>

#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "kivo_source.h"
#include "plain_voice.h"
#include "realtime_probe.h"
#include "recording_engine.h"

namespace {

using namespace KIVO;
using testing::ElementsAre;
using testing::Pair;

/// A voice at 48000 Hz with its start-up values, alone with an engine that notes what it is asked.
struct StartedVoice {
    // The engine only notes the start-up values that initialize schedules, so they are handed to
    // the voice here by hand. Reports and touches are cleared last, so a test counts only its own;
    // the scheduled values, clocks and updated data references stay for the tests that look at
    // them.
    explicit StartedVoice(size_t blockSize) {
        voice.link(&engine, nullptr);
        voice.initialize();
        for (const auto& [index, value] : engine.scheduled) voice.processParameterEvent(index, value, 0);
        voice.prepareToProcess(48000, blockSize, false);
        engine.reported.clear();
        engine.touches = 0;
    }

    // A linear search over the ids. An unknown id throws, so a misspelt name cannot pass as some
    // other parameter.
    ParameterIndex indexOf(const std::string& id) const {
        for (size_t index = 0; index < voice.getNumParameters(); ++index) {
            if (id == voice.getParameterId(index)) return index;
        }
        throw std::invalid_argument(id);
    }
    double value(const std::string& id) const { return voice.getParameterValue(indexOf(id)); }
    void set(const std::string& id, double value) { voice.setParameterValue(indexOf(id), value, 0); }

    // Declared before the voice, which is linked to its address, so that it outlives the voice.
    RecordingEngine engine;
    kivomatic voice;
};

class Voice : public testing::Test, protected StartedVoice {
protected:
    Voice() : StartedVoice(480) {}

    /// 10 ms.
    void playBlock() {
        // The engine's clock moves on only after the block, so events sent between two blocks
        // carry times counted from the start of the next one: after one call that is 10 ms.
        voice.process(nullptr, 0, nullptr, 0, 480);
        engine.time += 10;
    }
};

TEST_F(Voice, DescribesTheSameParametersAsThePlainModel) {
    const auto& expected = plain::Voice::parameters();
    ASSERT_EQ(voice.getNumParameters(), 149);
    for (size_t index = 0; index < expected.size(); ++index) {
        const auto& [id, minimum, maximum, initial] = expected[index];
        ParameterInfo info;
        voice.getParameterInfo(index, &info);
        EXPECT_EQ(voice.getParameterId(index), id);
        // The name is what follows the first slash. Without a slash, find gives npos, and npos + 1
        // wraps to 0, so the whole id is expected.
        EXPECT_EQ(voice.getParameterName(index), id.substr(id.find('/') + 1));
        EXPECT_EQ(std::tie(info.minimum, info.maximum, info.initialValue),
                  std::tie(minimum, maximum, initial))
            << id;
        // The initial value is described as it stands, but the voice holds it clamped to the
        // range.
        EXPECT_EQ(voice.getParameterValue(index), std::clamp(initial, minimum, maximum)) << id;
    }
    // The offset is the index in the whole voice at which a module's own parameters begin.
    EXPECT_EQ(voice.getParameterOffset(&voice.module(voice::Pitch)), 54);
    EXPECT_EQ(voice.getParameterOffset(&voice), 0);
}

TEST_F(Voice, ConvertsWithinTheRangeAndIgnoresAnIndexPastTheEnd) {
    constexpr size_t kLevel = 4, kPast = 149;
    // The level runs from -60 to 6: its middle is (-60 + 6) / 2 = -27. Values outside are held to
    // the nearer end, so -100 gives 0 and 1.5 gives 6.
    EXPECT_EQ(voice.convertToNormalizedParameterValue(kLevel, -27), 0.5);
    EXPECT_EQ(voice.convertToNormalizedParameterValue(kLevel, -100), 0);
    EXPECT_EQ(voice.convertFromNormalizedParameterValue(kLevel, 1.5), 6);
    voice.processNormalizedParameterEvent(kLevel, 0.5, 0);
    voice.setParameterValue(kPast, 7, 0);
    // One report only: setting the index past the end leaves no trace.
    EXPECT_THAT(engine.reported, ElementsAre(Pair(kLevel, -27)));

    EXPECT_STREQ(voice.getParameterId(kPast), "bogus");
    EXPECT_EQ(voice.getParameterValue(kPast), 0);
    EXPECT_EQ(voice.constrainParameterValue(kPast, 7), 7);
    EXPECT_EQ(voice.convertToNormalizedParameterValue(kPast, 7), 7);
    // Past the end there is no range to convert with, yet the normalized value is still held to
    // 0..1, so 7 gives 1, while the other two conversions hand 7 back.
    EXPECT_EQ(voice.convertFromNormalizedParameterValue(kPast, 7), 1);
}

TEST_F(Voice, ReportsEverySetButTouchesThePresetOnlyOnAChange) {
    // 10 is clamped to 6 and is the only change. The second 6 repeats it, and NaN leaves the value
    // at 6, but both are still reported.
    for (double level : {10.0, 6.0, std::nan("")}) voice.setParameterValue(4, level, 0);
    EXPECT_THAT(engine.reported, ElementsAre(Pair(4, 6), Pair(4, 6), Pair(4, 6)));
    EXPECT_EQ(engine.touches, 1);
}

TEST_F(Voice, PassesEachNoteControlOnInAFixedOrder) {
    // Each row starts with the voice's own control, followed by its copies in the modules. The
    // first two controls reach ten copies, the third seven. The order counts, since the lists are
    // compared element by element.
    const std::vector<size_t> reached[] = {{0, 143, 74, 39, 14, 5, 59, 106, 25, 127, 134},
                                           {1, 145, 76, 41, 16, 7, 65, 108, 28, 129, 136},
                                           {2, 80, 43, 18, 9, 66, 112, 32}};
    for (const auto& indices : reached) {
        engine.reported.clear();
        voice.setParameterValue(indices[0], 3, 0);
        std::vector<RecordingEngine::Change> expected;
        // The 3 that was set is clamped to 1 before it is passed on.
        for (size_t index : indices) expected.emplace_back(index, 1);
        EXPECT_EQ(engine.reported, expected);
    }
}

TEST_F(Voice, ChangesNoCopyOfANoteControlThatIsGivenNaN) {
    voice.setParameterValue(0, 0.7, 0);
    // Index 5 is the Amp module's copy of control 0. It is given a value of its own, because
    // passing the kept 0.7 on again after the NaN would overwrite it and show.
    voice.setParameterValue(5, 0.2, 0);
    voice.setParameterValue(0, std::nan(""), 0);
    EXPECT_EQ(value("pNotePress"), 0.7);
    EXPECT_EQ(value("Amp/pNotePress"), 0.2);
}

TEST_F(Voice, AnnouncesTheModulesParametersFirstAndItsOwnLast) {
    ASSERT_EQ(engine.scheduled.size(), 149);
    // Indices 0 to 2 are the voice's own. Turn 0 expects index 3, turn 145 index 148, and turns
    // 146 to 148 wrap round to 0, 1 and 2.
    for (size_t turn = 0; turn < 149; ++turn) EXPECT_EQ(engine.scheduled[turn].first, (turn + 3) % 149);
    EXPECT_THAT(engine.clocks, ElementsAre(892732297));
}

TEST(StartupQueue, SortsByOrderAndCarriesTheIndicesAlong) {
    voice::StartupQueue queue;
    // The index comes first, then its order. Entries of equal order need not keep the sequence in
    // which they were pushed: 3 and 4 come out as 4, 3.
    queue.push(3, 1);
    queue.push(4, 1);
    queue.push(0, 0);
    queue.sort();
    EXPECT_THAT(std::vector(queue.startupParameterIndices.begin(), queue.startupParameterIndices.end()),
                ElementsAre(0, 4, 3));
}

TEST_F(Voice, RestoresEveryValueFromItsPreset) {
    std::vector<double> values;
    for (size_t index = 0; index < 149; ++index) {
        // The values run from 1/150 to 149/150, so none sits at an end of its range. Going upwards
        // matters: controls 0 to 2 also set their copies in the modules, which then get values of
        // their own.
        voice.setParameterValueNormalized(index, static_cast<double>(index + 1) / 150, 0);
        // Read back instead of computed, since the parameter decides what it makes of the
        // normalized value.
        values.push_back(voice.getParameterValue(index));
    }
    PatcherState preset;
    voice.getPreset(preset);
    EXPECT_STREQ(preset.getString("__presetid"), "kivo");
    EXPECT_EQ(preset.getSubState("__sps").getSubState("Amp").getSubState("pLevel").getFloat("value"),
              values[4]);

    // Moves everything away from the stored values, so that only the preset can bring them back.
    for (size_t index = 0; index < 149; ++index) voice.setParameterValueNormalized(index, 0, 0);
    voice.setPreset(0, preset);
    for (size_t index = 0; index < 149; ++index) {
        EXPECT_EQ(voice.getParameterValue(index), values[index]) << index;
    }
}

TEST_F(Voice, TakesFromAPresetOnlyWhatIsANumberInItsPlace) {
    PatcherState preset;
    preset.getSubState("pNotePress").add("value", 0.7);
    PatcherState& modules = preset.getSubState("__sps");
    // This entry and the next four that are not numbers in their place must be passed over: text
    // for a value, a number where a module or a parameter should have a state, and a state without
    // "value".
    modules.getSubState("Amp").getSubState("pLevel").add("value", "loud");
    modules.getSubState("Amp").getSubState("pNotePress").add("value", 0.2);
    modules.add("Env1", 1.0);
    modules.getSubState("Filter").add("pType1", 1.0);
    modules.getSubState("Filter").getSubState("pType2").add("worth", 1.0);
    modules.getSubState("Grains").getSubState("pMode").add("value", 5.0);
    voice.setPreset(0, preset);

    // The voice's own control is restored first and reaches all its copies with 0.7. Amp has an
    // entry of its own, which is applied later and wins; Size has none and keeps 0.7.
    EXPECT_EQ(value("Amp/pNotePress"), 0.2);
    EXPECT_EQ(value("Size/pNotePress"), 0.7);
    EXPECT_EQ(value("Grains/pMode"), 2);
    // Eleven reports come from pNotePress and its ten copies, and two from Amp/pNotePress and
    // Grains/pMode, whose 5 is clamped to 2.
    EXPECT_EQ(engine.reported.size(), 11 + 2);
}

TEST_F(Voice, FillsItsOwnDataReferencesAndLeavesTwoToTheHost) {
    // The list holds every index from 0 to 15 except 1 and 14, the two that are not internal.
    EXPECT_THAT(engine.updatedRefs, ElementsAre(0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15));
    EXPECT_EQ(voice.getDataRef(-1), nullptr);
    EXPECT_EQ(voice.getDataRef(16), nullptr);
    for (DataRefIndex index : {1, 14}) {
        EXPECT_FALSE(voice.getDataRef(index)->internal);
        EXPECT_EQ(voice.getDataRef(index)->type.type, DataType::Type::Float32);
    }
    const Float64Buffer pitches(*voice.getDataRef(0)), ramps(*voice.getDataRef(12)),
        cosine(*voice.getDataRef(15));
    ASSERT_THAT((std::array{pitches.frames, ramps.frames, cosine.frames}), ElementsAre(65536, 64, 16384));
    // Compared as a ratio, because the table runs from about 7e-9 to about 5e4 and no absolute
    // tolerance would suit both ends.
    EXPECT_NEAR(pitches.data[0] / std::exp(-325 * 0.057762265), 1, 1e-14);
    EXPECT_NEAR(pitches.data[65535] / std::exp(187 * 0.057762265), 1, 1e-14);
    // The middle of the 16384 frames, where a full period of the cosine reaches its lowest point.
    EXPECT_EQ(cosine.data[8192], -1);
}

TEST_F(Voice, CountsBeatsFromTheLastAnchorWhileTheTransportRuns) {
    EXPECT_EQ(voice.globaltransport_getBeatTime(1000), 0);
    voice.processTransportEvent(0, TransportState::Running);
    // At the initial tempo of 120, 1000 ms are 1000 * 120 / 60000 = 2 beats.
    EXPECT_DOUBLE_EQ(voice.globaltransport_getBeatTime(1000), 2);

    voice.processTempoEvent(5, 60);
    voice.processTimeSignatureEvent(5, 3, 4);
    // The tempo change at 5 ms keeps the 0.01 beats already counted at 120, and the next 1000 ms
    // at 60 add 1.
    EXPECT_DOUBLE_EQ(voice.globaltransport_getBeatTime(1005), 1.01);
    playBlock();
    EXPECT_DOUBLE_EQ(voice.globaltransport_getBeatTime(2005), 2.01);

    voice.processBeatTimeEvent(10, 100);
    voice.processTransportEvent(15, TransportState::Stopped);
    // A time before the stop is still counted as running: 4 ms after the anchor at 10 ms, at 60
    // beats a minute, add 0.004.
    EXPECT_DOUBLE_EQ(voice.globaltransport_getBeatTime(14), 100.004);
    EXPECT_EQ(voice.globaltransport_getBeatTime(3000), 100) << "a stop falls back to the last anchor";
    playBlock();
    voice.processTransportEvent(20, TransportState::Running);
    EXPECT_DOUBLE_EQ(voice.globaltransport_getBeatTime(1015), 101) << "a start counts from the stop";
}

/// Far more changes in one block than it keeps room for; 1.44 samples apart, each on a sample of its own.
TEST_F(Voice, CountsThroughABlockOfManyTempoChangesWithoutAllocating) {
    if (!test_support::RealtimeProbe::isAvailable()) {
        GTEST_SKIP() << test_support::RealtimeProbe::kUnavailable;
    }
    // 300 changes take 9 ms, so all of them fall within the one block of 10 ms.
    constexpr double kApart = 0.03;  // ms
    voice.processTransportEvent(0, TransportState::Running);
    double beats = 0, tempo = 120, time = 0;
    {
        const test_support::RealtimeProbe probe;
        for (int n = 0; n < 300; ++n) {
            // Added up before the tempo changes, since the stretch just passed ran at the old one.
            beats += tempo * kApart / 60000;
            time += kApart;
            tempo = n % 2 == 0 ? 90 : 150;
            voice.processTempoEvent(time, tempo);
            voice.processTimeSignatureEvent(time, 3 + n % 2, 4);
        }
        // Read while the probe still lives. The scope ends right after, so the checks below are
        // not watched.
        EXPECT_EQ(probe.violations(), test_support::RealtimeViolations{});
    }
    EXPECT_NEAR(voice.globaltransport_getBeatTime(time), beats, 1e-12);
    EXPECT_NEAR(voice.globaltransport_getBeatTime(time + 1), beats + tempo / 60000, 1e-12);
    playBlock();
    // The last change, at n = 299, set the tempo to 150. It must go on counting after the block
    // that held the changes is over.
    EXPECT_NEAR(voice.globaltransport_getBeatTime(time + 20), beats + tempo * 20 / 60000, 1e-12);
}

TEST(Transport, TellsChangesFromRepeats) {
    voice::Transport transport;
    transport.prepare(64);
    const voice::Transport::Clock clock = {.blockStart = 0, .now = 1, .sampleRate = 48000};
    // The first three calls repeat what a new transport already has: 120 beats a minute, stopped,
    // 4/4.
    EXPECT_FALSE(transport.setTempo(clock, 120));
    EXPECT_FALSE(transport.setState(clock, TransportState::Stopped));
    EXPECT_FALSE(transport.setTimeSignature(clock, 4, 4));
    EXPECT_TRUE(transport.setTimeSignature(clock, 3, 4));
    EXPECT_TRUE(transport.setBeatTime(clock, 100));
    // A beat time this close to the current one counts as a repeat.
    EXPECT_FALSE(transport.setBeatTime(clock, 100 + 1e-9));
    transport.finishBlock();
    // Finishing the block must keep the 3/4 set during it, or this would count as a change.
    EXPECT_FALSE(transport.setTimeSignature(clock, 3, 4));
}

TEST_F(Voice, ResolvesItsTwoTags) {
    EXPECT_STREQ(voice.resolveTag(0x85c6f45e), "loadmess_obj-18");
    EXPECT_STREQ(voice.resolveTag(0xf18a7415), "startupbang");
    // An unknown tag gives an empty string and not a null pointer, which EXPECT_STREQ would tell
    // apart.
    EXPECT_STREQ(voice.resolveTag(0), "");
}

TEST_F(Voice, HasModulesThatAlsoPlayByThemselves) {
    voice::Module& shape = voice.module(voice::Shape);
    // The module takes its own index and a time in ms. 2.6 / 48 ms is 2.6 samples at 48000 Hz,
    // which rounds to 3; the 1000 ms below lie past the block and are held to its last sample,
    // 479.
    shape.setParameterValue(0, 0.5, 2.6 / 48);
    EXPECT_EQ(shape.sampleOffset(), 3);
    shape.setParameterValue(5, 1, 1000);
    EXPECT_EQ(shape.sampleOffset(), 479);
    // Reports carry the index in the whole voice: this module's 0 and 5 become 133 and 138.
    EXPECT_THAT(engine.reported, ElementsAre(Pair(133, 0.5), Pair(138, 1)));

    const std::array<double, 3> lfo = {-0.5, 0, 2};
    std::array<double, 3> left{}, right{};
    shape.process(std::array{lfo.data()}.data(), 1, std::array{left.data(), right.data()}.data(), 2, 3);
    // These fit (x + 1) / 2 held to at most 1: -0.5 gives 0.25, 0 gives 0.5, and 2 would give 1.5.
    EXPECT_THAT(left, ElementsAre(0.25, 0.5, 1));
    EXPECT_THAT(right, testing::Each(0.5));
    playBlock();
    // The 3 frames played directly and the 480 of the voice's block add up in one counter.
    EXPECT_EQ(shape.processedSamples(), 3 + 480);
}

// While stage 1 is off, stage 2 stays on the cutoff where stage 1 left it. Bad input may have spoilt that,
// and then it starts again where a new filter's is.
TEST(Filter, StartsAgainFromACutoffThatIsNotFinite) {
    constexpr size_t kFrames = 64;
    enum Input { kSound = 4, kPitch = 6, kInputs = 8 };
    const auto play = [](StartedVoice& started, double pitch, double sound) {
        std::array<std::array<double, kFrames>, kInputs> in{};
        in[kPitch].fill(pitch);
        // A ramp 0, 1, 2 and so on, times the factor: 0 makes silence and 1 leaves the ramp. Both
        // sound inputs get the same.
        std::iota(in[kSound].begin(), in[kSound].end(), 0.0);
        for (double& sample : in[kSound]) sample *= sound;
        in[kSound + 1] = in[kSound];
        std::array<std::array<double, kFrames>, 2> out{};
        std::array<const double*, kInputs> inputs{};
        for (size_t c = 0; c < kInputs; ++c) inputs[c] = in[c].data();
        const std::array outputs = {out[0].data(), out[1].data()};
        started.voice.module(voice::Filter).process(inputs.data(), kInputs, outputs.data(), 2, kFrames);
        return out;
    };
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        StartedVoice spoilt(kFrames), fresh(kFrames);
        for (StartedVoice* started : {&spoilt, &fresh}) {
            started->set("Filter/pType2", 1);
            started->set("Filter/pWidth", 48);
            started->set("Filter/pResonance2", 0.707);
        }
        spoilt.set("Filter/pType1", 1);
        // Lets the pitch input act on the cutoff, which is how the bad value gets in.
        spoilt.set("Filter/pKeyToFrequency", 1);
        play(spoilt, bad, 0);
        spoilt.set("Filter/pType1", 0);
        // The comparison is exact, and a NaN left in either output would fail it, since NaN equals
        // nothing.
        EXPECT_EQ(play(spoilt, 0, 1), play(fresh, 0, 1));
    }
}

/// Less than a quarter of a mebibyte at any block size: the tables are the process's, not the voice's.
TEST(Cost, AVoiceHoldsLittleOfItsOwnWhateverTheBlockSize) {
    if (!test_support::RealtimeProbe::isAvailable()) {
        GTEST_SKIP() << test_support::RealtimeProbe::kUnavailable;
    }
    // Large requests may be mapped outside the heap and are counted in hblkhd, so both fields are
    // needed.
    const auto inUse = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
    const auto voiceFor = [&](size_t blockSize) {
        RecordingEngine engine;
        const size_t before = inUse();
        const PatcherPtr voice(createkivomatic());
        voice->link(&engine, nullptr);
        voice->initialize();
        voice->prepareToProcess(48000, blockSize, false);
        // The difference is taken before the voice is destroyed, as locals go only after the
        // return value is computed. The engine object was made before the first reading.
        return inUse() - before;
    };
    voiceFor(64);  // makes the shared tables
    const size_t small = voiceFor(64), large = voiceFor(16384);
    EXPECT_LT(large, 1 << 18);
    // Sizes are unsigned, so the smaller of the two is subtracted: if the large block needs less,
    // the growth is 0 instead of wrapping round.
    EXPECT_LT(large - std::min(large, small), 1 << 10) << "grows with the block size";
}

}  // namespace
