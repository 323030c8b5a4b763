#pragma once

#include <filesystem>
#include <vector>

namespace standin {

struct Sound {
    std::vector<float> samples;  ///< Interleaved.
    long channels = 1;
    double sampleRate = 48000;

    long frames() const { return channels > 0 ? static_cast<long>(samples.size()) / channels : 0; }
};

/// Reads a whole sound file. The error's text begins with the file's name.
Sound readSound(const std::filesystem::path& file);

/// [main] Registers the host class "jsoundfile".
void registerSoundFileClass();

}  // namespace standin
