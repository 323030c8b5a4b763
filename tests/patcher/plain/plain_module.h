#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "plain_maths.h"
#include "plain_voice.h"

namespace plain {

enum Side { Left, Right };
constexpr std::array<Side, 2> kSides = {Left, Right};
using Stereo = std::array<double, 2>;

/// One sample of every signal in the voice. Each module's `tick` fills in its own.
struct Signals {
    double trigger{}, gate{}, note{}, velocity{}, sync{};
    double env1{}, env2{};
    Stereo lfo{}, tremolo{}, shape{}, pitch{}, variation{}, size{}, position{}, grains{}, filtered{}, out{};
};

template <typename Sample>
struct Buffer {
    Sample* samples = nullptr;
    size_t frames = 0;
    size_t channels = 0;

    double length() const { return static_cast<double>(frames); }
    bool holds(double frame, size_t channel) const {
        return samples != nullptr && channel < channels && frame >= 0 && frame < length();
    }
    Sample& at(size_t frame, size_t channel) const { return samples[frame * channels + channel]; }
};

struct Parameter {
    ParameterInfo info;
    double value;
};

/// What the modules share.
struct Context {
    std::uint64_t clock;
    Voice::RandValues rands;
    size_t randsUsed = 0;
    std::deque<Parameter> parameters{};
    double rate = 44100;
    Buffer<const float> sound{};
    Buffer<float> display{};
};

/// A module declares its parameters and generators as members. They get their global indices and their seeds
/// in the order in which they are constructed, so the order of members and of modules matters.
class Module {
public:
    Module(Context& context, std::string idPrefix) : context_(context), idPrefix_(std::move(idPrefix)) {}

protected:
    using Value = const double&;

    Value parameter(const char* name, double minimum, double maximum, double initial = 0) {
        context_.parameters.push_back(
            {{idPrefix_ + name, minimum, maximum, initial}, limit(initial, minimum, maximum)});
        return context_.parameters.back().value;
    }

    Random generator() {
        const double drawn = context_.rands.at(context_.randsUsed++);
        return Random(static_cast<double>(context_.clock) + drawn / 2147483647 * 10000);
    }

    double rate() const { return context_.rate; }
    const Buffer<const float>& sound() const { return context_.sound; }
    const Buffer<float>& display() const { return context_.display; }

private:
    Context& context_;
    std::string idPrefix_;
};

/// Two to the power of semitones / 12. It is exactly 1 until the semitones first leave 0, and a hair off 1
/// when they come back, which is enough to tip a rounding or to move a grain's restart by a sample.
class LazyRatio {
public:
    void wakeIf(bool moved) { awake_ = awake_ || moved; }
    double of(double semitones) const { return awake_ ? noteToRatio(semitones) : 1; }

private:
    bool awake_ = false;
};

}  // namespace plain
