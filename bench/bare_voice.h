#pragma once

#include <pmmintrin.h>

#include <memory>

#include "KIVO.h"
#include "json/json_preset.h"
#include "kivo_source.h"
#include "scene.h"

namespace bench {

/// The voice a second into its note. An engine sets it up, but `play` goes straight to the voice.
class BareVoice {
public:
    explicit BareVoice(const nlohmann::json& preset) {
        _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON);  // as on a host's audio thread
        _MM_SET_DENORMALS_ZERO_MODE(_MM_DENORMALS_ZERO_ON);

        auto state = std::make_unique<KIVO::PatcherState>();
        KIVO::convertJSONObjToPreset(preset, *state);
        core_.setPreset(std::move(state));
        core_.setExternalData("SoundFile", reinterpret_cast<char*>(sound_.data()),
                              sound_.size() * sizeof(float), {KIVO::DataType::Type::Float32, 2, kSoundRate});
        core_.prepareToProcess(kRate, kFrames);
        core_.process(block.inputs.data(), 5, block.outputs.data(), 3, kFrames);
        block.samples[Block::Trigger][0] = 0;
        for (size_t i = 0; i < kBlocksPerSecond; ++i) play();
    }

    void play() { voice.process(block.inputs.data(), 5, block.outputs.data(), 3, kFrames); }

    KIVO::kivomatic& voice = *new KIVO::kivomatic;  ///< The core object owns it.
    Block block;

private:
    std::vector<float> sound_ = sceneSound();
    KIVO::CoreObject core_{KIVO::PatcherPtr(&voice)};
};

}  // namespace bench
