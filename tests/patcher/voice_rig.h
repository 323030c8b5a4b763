/*
 * Plays a voice through its core object for tests that compare sound. Construction restarts the
 * seeds, makes the patcher, prepares it and binds the display; then come set and setSound, and
 * play cuts the inputs into blocks and collects the outputs. The core is handed the memory of the
 * rig's own vectors.
 */
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "KIVO.h"
#include "fixed_seeds.h"
#include "reference_renders.h"

/// The voice in a core object, seeded as for the reference renders, with a sound and a display bound.
class VoiceRig {
public:
    // The core is built with an empty patcher pointer, so the seeds have restarted by the time
    // setPatcher runs.
    explicit VoiceRig(double rate = fixtures::kRenderRate) {
        fixtures::restartSeeds();
        core.setPatcher();
        core.prepareToProcess(rate, kLongestBlock);
        bind("ZephViz", display, 1);
    }

    void set(const std::string& id, double value) {
        const auto index = core.getParameterIndexForID(id.c_str());
        if (index < 0) throw std::invalid_argument(id);
        core.setParameterValue(index, value);
    }

    void setSound(const fixtures::Channels& channels) {
        // The assignment can move the vector's memory, so the new address is bound after it.
        sound = fixtures::interleave(channels);
        bind("SoundFile", sound, channels.size());
    }

    /// The three outputs for the five inputs.
    fixtures::Channels play(const fixtures::Channels& inputs, size_t blockSize = 64) {
        // The other four inputs must be at least this long. The block size must be above 0 and at
        // most kLongestBlock; 100 frames in blocks of 64 are played as 64 and 36.
        const size_t length = inputs[0].size();
        fixtures::Channels outputs(3, std::vector<double>(length));
        for (size_t at = 0; at < length; at += blockSize) {
            core.process(pointers<5>(inputs, at).data(), 5, pointers<3>(outputs, at).data(), 3,
                         std::min(blockSize, length - at));
        }
        return outputs;
    }

    template <size_t N, typename Channels>
    static auto pointers(Channels& channels, size_t frame) -> std::array<decltype(channels[0].data()), N> {
        std::array<decltype(channels[0].data()), N> pointers{};
        for (size_t c = 0; c < N; ++c) pointers[c] = channels[c].data() + frame;
        return pointers;
    }

    // Declared before the core, so that they are destroyed after it.
    std::vector<float> sound, display = std::vector<float>(fixtures::kDisplayFrames);
    KIVO::CoreObject core{KIVO::PatcherPtr()};

private:
    static constexpr size_t kLongestBlock = 1000;

    void bind(const char* id, std::vector<float>& samples, size_t channels) {
        core.setExternalData(id, reinterpret_cast<char*>(samples.data()), samples.size() * sizeof(float),
                             {KIVO::DataType::Type::Float32, channels, fixtures::kSoundRate});
    }
};
