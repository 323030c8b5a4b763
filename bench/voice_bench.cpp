// What the voice alone costs: in each scene, module by module, and away from the scenes.

#include <chrono>
#include <string_view>

#include "bare_voice.h"

namespace bench {
namespace {

void playVoice(benchmark::State& state, BareVoice& bare) {
    for ([[maybe_unused]] auto iteration : state) bare.play();
    reportPerFrame(state);
}

void wholeVoice(benchmark::State& state, const nlohmann::json& preset) {
    BareVoice bare(preset);
    playVoice(state, bare);
}

/// One module, over and over on the signals of the voice's last pass, and its share of the time of the
/// whole voice, which plays 2000 blocks after it.
void oneModule(benchmark::State& state, const char* scene, size_t turn) {
    using Clock = std::chrono::steady_clock;
    constexpr int kVoiceBlocks = 2000;
    BareVoice bare(scenePreset(scene));
    state.SetLabel(bare.voice.module(KIVO::voice::kRouting[turn].module).name());
    const auto start = Clock::now();
    for ([[maybe_unused]] auto iteration : state) bare.voice.performTurn(turn, kFrames);
    const auto between = Clock::now();
    for (int block = 0; block < kVoiceBlocks; ++block) bare.play();
    const std::chrono::duration<double> module = between - start, voice = Clock::now() - between;
    state.counters["percent"] =
        100 * (module / static_cast<double>(state.iterations())) / (voice / kVoiceBlocks);
    reportPerFrame(state);
}

/// Every modulation is on, and Pitch and Velocity move from sample to sample.
void everythingMoves(benchmark::State& state, const char* scene) {
    BareVoice bare(scenePreset(scene));
    for (size_t index = 0; index < bare.voice.getNumParameters(); ++index) {
        const bool isDepth =
            std::string_view(bare.voice.getParameterName(index)).find("To") != std::string_view::npos;
        if (isDepth && bare.voice.getParameterValue(index) == 0) bare.voice.setParameterValue(index, 0.1, 0);
    }
    for (size_t i = 0; i < kFrames; ++i) {
        bare.block.samples[Block::Pitch][i] = bare.block.samples[Block::Velocity][i] =
            0.5 + 0.001 * static_cast<double>(i);
    }
    playVoice(state, bare);
}

void registerVariants(const std::string& id, std::initializer_list<int> values) {
    for (int value : values) {
        nlohmann::json preset = scenePreset("moving");
        setIn(preset, id, value);
        benchmark::RegisterBenchmark(("moving/" + id + "=" + std::to_string(value)).c_str(), wholeVoice,
                                     preset);
    }
}

const bool registered = [] {
    for (const char* scene : kScenes) {
        const std::string name = scene;
        benchmark::RegisterBenchmark((name + "/voice").c_str(), wholeVoice, scenePreset(scene));
        for (size_t turn = 0; turn < KIVO::voice::kNumModules; ++turn) {
            benchmark::RegisterBenchmark((name + "/module").c_str(), oneModule, scene, turn);
        }
    }
    for (const char* scene : {"moving", "cloud", "segment"}) {
        benchmark::RegisterBenchmark((std::string(scene) + "/everythingMoves").c_str(), everythingMoves,
                                     scene);
    }
    registerVariants("LFO/pShape", {1, 2, 3, 4, 5, 6});
    registerVariants("LFO/pTimeMode", {1, 2});
    registerVariants("Filter/pType2", {1, 2, 4});
    return true;
}();

}  // namespace
}  // namespace bench
