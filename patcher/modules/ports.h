#pragma once

#include <array>
#include <cstddef>

#include "modules/pass_signal.h"

namespace KIVO::voice {

/// Stereo signals are neighbours, left first: `in[kLfo + side]`.
using Side = size_t;
inline constexpr Side kLeft = 0, kRight = 1;
inline constexpr std::array<Side, 2> kSides = {kLeft, kRight};

template <typename T>
using Stereo = std::array<T, 2>;

inline constexpr size_t kMaxInputs = 12, kMaxOutputs = 4;

/// The signals that are wired to a module, in the order of its channels.
template <typename S, size_t Capacity>
struct Ports {
    S& operator[](size_t channel) const { return *signals[channel]; }

    std::array<S*, Capacity> signals{};
};

using Inputs = Ports<const Signal, kMaxInputs>;
using Outputs = Ports<Signal, kMaxOutputs>;

}  // namespace KIVO::voice
