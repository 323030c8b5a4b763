#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plain {

struct ParameterInfo {
    std::string id;
    double minimum;
    double maximum;
    /// As it is announced. A few lie below their range, and then start at the minimum.
    double initial;
};

/// The voice's formulas, one sample at a time and with no thought for speed: what the real voice must sound
/// like. It has no transport, because no module listens to one.
///
/// Blocks mean nothing here, so state that has become NaN or infinite stays so, where the real voice
/// recovers at the end of the block.
class Voice {
public:
    static constexpr size_t kInputs = 5;   ///< Trigger, Gate, Pitch, Velocity, LFO.
    static constexpr size_t kOutputs = 3;  ///< Left, right, first envelope.

    /// What `rand()` answers, call after call, while a real voice is made.
    using RandValues = std::array<int, 12>;

    /// All 149, in the order of their global indices.
    static const std::vector<ParameterInfo>& parameters();

    /// A voice at 44100 Hz with its start-up values, seeded like a real one for which `clock()` answered
    /// `clock` every time.
    Voice(std::uint64_t clock, const RandValues& rands);
    ~Voice();

    /// Sets the sample rate in Hz, at any time. Whatever is playing goes on.
    void prepare(double rate);

    /// Clamps the value; NaN keeps the old one. "pNotePress", "pNoteSlide" and "pNotePB" also set their
    /// namesakes in the modules. Throws `std::invalid_argument` for an unknown id.
    void set(std::string_view id, double value);

    /// The memory stays the caller's. It may be null.
    void setSound(const float* interleaved, size_t frames, size_t channels);
    void setDisplay(float* interleaved, size_t frames, size_t channels = 1);

    /// A null input is silent and a null output is skipped. An output may be an input's memory.
    void process(const double* const* inputs, double* const* outputs, size_t frames);

private:
    struct Patch;
    std::unique_ptr<Patch> patch_;
};

}  // namespace plain
