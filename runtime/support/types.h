#pragma once

#include <cstddef>
#include <cstdint>

/// Marks a function that the plug-in shows to its host; everything else is hidden.
#define KIVO_EXPORT __attribute__((visibility("default")))

namespace KIVO {

using std::size_t;

/// A point in engine time, or a duration.
using Milliseconds = double;

using ParameterIndex = size_t;
inline constexpr ParameterIndex kNoParameter = ~ParameterIndex{0};

/// The number of a data reference in its patcher; a negative one names none.
using DataRefIndex = std::int64_t;

/// A patcher's own name for one of its clocks.
using ClockIndex = std::int64_t;

/// The `hashTag` of a message's name, or of the object that is to receive it.
using Tag = std::uint32_t;

enum class TransportState : std::int32_t { Stopped = 0, Running = 1 };

}  // namespace KIVO
