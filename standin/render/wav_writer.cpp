#include "wav_writer.h"

#include <cmath>

namespace render {
namespace {

/// 4 GiB, less room for the header.
constexpr long kMostWavBytes = (1L << 32) - 4096;

}  // namespace

WavWriter::WavWriter(OutputFile& file, const Format& format) : file_(file) {
    const long frameBytes = format.channels * (format.doubles ? 8L : 4L);
    SF_INFO info{};
    info.samplerate = static_cast<int>(std::lround(format.rate));
    info.channels = format.channels;
    info.format = format.frames > kMostWavBytes / frameBytes ? SF_FORMAT_RF64 : SF_FORMAT_WAV;
    info.format |= format.doubles ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT;
    sound_.reset(sf_open_fd(file.descriptor(), SFM_WRITE, &info, SF_FALSE));
    check(sound_ != nullptr);
    // That chunk costs a further pass over the samples, and its time stamp makes equal renders differ.
    sf_command(sound_.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

void WavWriter::write(std::span<const float> samples) {
    check(sf_write_float(sound_.get(), samples.data(), std::ssize(samples)) == std::ssize(samples));
}

void WavWriter::write(std::span<const double> samples) {
    check(sf_write_double(sound_.get(), samples.data(), std::ssize(samples)) == std::ssize(samples));
}

void WavWriter::finish() {
    if (const int error = sf_close(sound_.release())) file_.fail(sf_error_number(error));
}

void WavWriter::check(bool succeeded) const {
    if (!succeeded) file_.fail(sf_strerror(sound_.get()));
}

}  // namespace render
