#pragma once

// What the benchmarks play: one held note on ten seconds of stereo sound, with a preset from scenes/.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bench {

inline constexpr double kRate = 48000, kSoundRate = 44100;
inline constexpr size_t kFrames = 64;
inline constexpr size_t kBlocksPerSecond = 750;
inline constexpr std::array kScenes = {"steady", "moving", "cloud", "segment"};

/// Interleaved.
inline std::vector<float> sceneSound() {
    std::vector<float> samples;
    for (int frame = 0; frame < 10 * kSoundRate; ++frame) {
        for (double step : {0.031, 0.047}) {
            samples.push_back(static_cast<float>(0.27 * std::sin(frame * step)));
        }
    }
    return samples;
}

inline void setIn(nlohmann::json& preset, const std::string& id, double value) {
    preset[nlohmann::json::json_pointer("/__sps/" + id + "/value")] = value;
}

inline nlohmann::json scenePreset(const std::string& name) {
    auto preset = nlohmann::json::parse(std::ifstream(SCENES_FOLDER "/" + name + ".json"));
    for (const char* id : {"Grains/pFileSR", "Position/pFileSR"}) setIn(preset, id, kSoundRate);
    return preset;
}

/// The signals of one block. The note is struck until the trigger is cleared.
struct Block {
    enum Input { Trigger, Gate, Pitch, Velocity, Lfo };

    Block() {
        for (size_t k = 0; k < inputs.size(); ++k) inputs[k] = samples[k].data();
        for (size_t k = 0; k < outputs.size(); ++k) outputs[k] = samples[inputs.size() + k].data();
        for (Input input : {Gate, Velocity, Lfo}) samples[input].fill(1);
        samples[Trigger][0] = 1;
    }
    Block(const Block&) = delete;

    std::array<std::array<double, kFrames>, 8> samples{};
    std::array<double*, 5> inputs{};
    std::array<double*, 3> outputs{};
};

/// Adds the column "frame": the time for one frame of one voice.
inline void reportPerFrame(benchmark::State& state, size_t voices = 1) {
    state.counters["frame"] = {static_cast<double>(kFrames * voices),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};
}

}  // namespace bench
