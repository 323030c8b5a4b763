#pragma once

#include <sndfile.h>

#include <memory>
#include <span>

#include "output_file.h"

namespace render {

/// Streams interleaved samples, 32-bit or 64-bit floats, into a WAV file.
class WavWriter {
public:
    struct Format {
        int channels;
        bool doubles;  ///< 64-bit samples instead of 32-bit ones.
        double rate;
        long frames;  ///< What is to come; more than a WAV file holds is written as RF64.
    };

    WavWriter(OutputFile& file, const Format& format);

    void write(std::span<const float> samples);
    void write(std::span<const double> samples);

    /// Completes the header.
    void finish();

private:
    void check(bool succeeded) const;

    OutputFile& file_;
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sound_{nullptr, sf_close};
};

}  // namespace render
