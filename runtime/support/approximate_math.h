#pragma once

#include <cmath>
#include <cstdint>

namespace KIVO_ApproximateMath {

/// The sine of any angle in radians, within about 0.001, from two parabolas. It has no branch, division
/// or call, so loops over it vectorise. NaN gives NaN; beyond 2^31 turns the result means nothing.
inline float fastersinfull(float x) {
    const float turns = x * 0.15915494F;
    const auto wholeTurns = static_cast<std::int32_t>(std::fabs(turns) < 0x1p31F ? turns : 0.0F);
    const float half = x < 0 ? -0.5F : 0.5F;
    const float folded = (static_cast<float>(wholeTurns) + half) * 6.2831855F - x;
    const float parabola = 1.2732395F * folded - (0.40528473F * folded) * std::fabs(folded);
    return (std::copysign(0.2230851F, folded) * parabola + 0.77633023F) * parabola;
}

}  // namespace KIVO_ApproximateMath
