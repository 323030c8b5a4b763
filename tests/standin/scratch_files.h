/*
 * Gives tests scratch files and writes a Sound as a WAV of 32-bit floats, which spares the samples
 * any rounding to integers.
 */
#pragma once

#include <sndfile.hh>
#include <string>

#include "scratch_folder.h"
#include "standin.h"

namespace standin {

using test_support::contentsOf;
using test_support::ScratchFolder;

inline void writeSound(const std::string& file, const Sound& sound) {
    SndfileHandle writer(file, SFM_WRITE, SF_FORMAT_WAV | SF_FORMAT_FLOAT, static_cast<int>(sound.channels),
                         static_cast<int>(sound.sampleRate));
    // The length counts single samples over all channels, not frames.
    writer.write(sound.samples.data(), std::ssize(sound.samples));
}

}  // namespace standin
