// What the built library costs in the stand-in host. A figure for whole blocks counts the stand-in's own
// share in.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>
#include <vector>

#include "bare_voice.h"
#include "driver/dictionary_json.h"
#include "standin.h"

namespace bench {
namespace {

constexpr const char* kPlugin = "quib_mono_24~";

/// Boxes that play one scene, a second into their note. The hooks run around each box's perform routine.
class Stage {
public:
    Stage(const char* scene, size_t boxes, standin::BlockHooks hooks = {}) : hooks_(std::move(hooks)) {
        host_.loadPlugin(PACKAGE_FOLDER, kPlugin);
        preset_ = standin::dictionaryFromJson(scenePreset(scene));
        for (size_t i = 0; i < boxes; ++i) addBox();
        host_.startAudio({kRate, kFrames});
        play();
        setInput(Block::Trigger, 0);
        play(kBlocksPerSecond);
    }

    void addBox() {
        standin::Box& box = boxes_.emplace_back(host_.makeBox(kPlugin, {}, hooks_));
        const Block& block = blocks_.emplace_back();
        box.setValue(preset_.get());
        box.set("SoundFile", {"scene"});
        box.connect(block.inputs, block.outputs);
    }

    void setInput(Block::Input input, double value) {
        for (Block& block : blocks_) block.samples[input].fill(value);
    }

    void play(size_t blocks = 1) {
        for (size_t i = 0; i < blocks; ++i) host_.processBlock(kFrames);
    }

private:
    standin::BlockHooks hooks_;
    standin::Host host_;
    standin::SampleBuffer sound_{"scene", {sceneSound(), 2, kSoundRate}};
    standin::Dictionary preset_;
    std::deque<Block> blocks_;
    std::deque<standin::Box> boxes_;
};

void held(benchmark::State& state, const char* scene) {
    const auto boxes = static_cast<size_t>(state.range(0));
    Stage stage(scene, boxes);
    for ([[maybe_unused]] auto iteration : state) stage.play();
    reportPerFrame(state, boxes);
}

void aMinuteAfterRelease(benchmark::State& state, const char* scene) {
    Stage stage(scene, 1);
    stage.setInput(Block::Gate, 0);
    stage.play(60 * kBlocksPerSecond);
    for ([[maybe_unused]] auto iteration : state) stage.play();
    reportPerFrame(state);
}

double median(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// What a frame of a box costs among 64 boxes, over what it costs alone. The host holds one stage at a
/// time, so they take turns, each at its quickest of 20 runs of the same number of box blocks; the median
/// over the turns counts.
void sixtyFourToOne(benchmark::State& state, const char* scene) {
    using Clock = std::chrono::steady_clock;
    constexpr size_t kBoxes = 64, kRuns = 20;
    const auto quickest = [&](size_t boxes) {
        Stage stage(scene, boxes);
        std::chrono::duration<double> best = std::chrono::hours(1);
        for (size_t run = 0; run < kRuns; ++run) {
            const auto start = Clock::now();
            stage.play(4 * kBoxes / boxes);
            best = std::min<std::chrono::duration<double>>(best, Clock::now() - start);
        }
        return best.count();
    };
    std::vector<double> ratios;
    for ([[maybe_unused]] auto iteration : state) ratios.push_back(quickest(kBoxes) / quickest(1));
    state.counters["ratio"] = median(ratios);
}

/// The box's perform routine less the bare voice's block: what the host object, the engine and the buffer
/// locks cost. The stand-in's own work lies outside the routine and is not counted. The two take turns,
/// and the median over the turns counts.
void aroundTheVoice(benchmark::State& state, bool transportRuns) {
    using Clock = std::chrono::steady_clock;
    constexpr size_t kBlocksPerTurn = 100;

    Clock::time_point began;
    std::chrono::duration<double, std::nano> inPerform{};
    Stage stage("steady", 1,
                {.before = [&](const standin::Signals&) { began = Clock::now(); },
                 .after = [&](const standin::Signals&) { inPerform += Clock::now() - began; }});
    BareVoice bare(scenePreset("steady"));
    standin::setTransportState({.running = transportRuns ? 1 : 0});
    std::vector<double> whole, around;
    for ([[maybe_unused]] auto iteration : state) {
        inPerform = {};
        stage.play(kBlocksPerTurn);
        whole.push_back(inPerform.count() / kBlocksPerTurn);

        const auto start = Clock::now();
        for (size_t i = 0; i < kBlocksPerTurn; ++i) bare.play();
        const std::chrono::duration<double, std::nano> voice = Clock::now() - start;
        around.push_back(whole.back() - voice.count() / kBlocksPerTurn);
    }
    state.counters["ns_block"] = median(whole);
    state.counters["ns_around"] = median(around);
    state.counters["percent"] = 100 * median(around) / median(whole);
}
BENCHMARK_CAPTURE(aroundTheVoice, transportStopped, false)->MinTime(1);
BENCHMARK_CAPTURE(aroundTheVoice, transportRunning, true)->MinTime(1);

void memoryPerBox(benchmark::State& state) {
    const auto inUse = [] { return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd); };
    Stage stage("cloud", 1);
    const double before = inUse();
    for ([[maybe_unused]] auto iteration : state) stage.addBox();
    stage.play(kBlocksPerSecond);
    state.counters["KiB"] = {(inUse() - before) / 1024, benchmark::Counter::kAvgIterations};
}
BENCHMARK(memoryPerBox)->Iterations(16);

const bool registered = [] {
    for (const char* scene : kScenes) {
        const std::string name = scene;
        benchmark::RegisterBenchmark((name + "/held").c_str(), held, scene)
            ->ArgName("boxes")
            ->Arg(1)
            ->Arg(64);
        benchmark::RegisterBenchmark((name + "/sixtyFourToOne").c_str(), sixtyFourToOne, scene)
            ->Iterations(5);
        benchmark::RegisterBenchmark((name + "/aMinuteAfterRelease").c_str(), aMinuteAfterRelease, scene);
    }
    return true;
}();

}  // namespace
}  // namespace bench
