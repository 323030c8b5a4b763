/*
 * Adds up the window shape of both sides from the panel value, pressure, slide, Env2 and each
 * side's LFO, and keeps nothing between passes.
 */
#include "modules/grain/shape.h"

#include "modules/vector_math.h"

namespace KIVO::voice {
namespace {

constexpr ParameterSpec kParameters[] = {
    {"pShape", 0, 1, 0,
     "overlap: the window peaks early (0), midway (0.5) or late (1); segment: share of crossfade"},
    kNotePress,
    {"pNoteSlideToShape", -1, 1, 0, "shape added at full slide"},
    kNoteSlide,
    {"pNotePressToShape", -1, 1, 0, "shape added at full pressure"},
    {"pLFOToShape", -1, 1, 0, "LFO depth, as a share of pShape"},
    {"pEnv2ToShape", -1, 1, 0, "shape added at full Env2"},
};

enum Input { kLfo, kLfoRight, kEnv2, kNumInputs };

}  // namespace

ShapeModule::ShapeModule() : Module("Shape", kParameters, kNumInputs, 2) {}

VOICE_VECTORISED void ShapeModule::render(const Inputs& in, const Outputs& out, size_t frames) {
    const auto p = operands<kParameters>();
    const double base =
        p["pNotePressToShape"] * p["pNotePress"] + p["pShape"] + p["pNoteSlide"] * p["pNoteSlideToShape"];
    // The LFO's reach shrinks with pShape: 0.4 at a depth of 0.5 swings by 0.2, and at pShape 0
    // the LFO does nothing.
    const double lfoDepth = p["pShape"] * p["pLFOToShape"];

    for (Side side : kSides) {
        out[side].compute(frames, [&](auto i) {
            // The limit applies to the whole sum, so a base of 0.8 with 0.5 from Env2 can still be
            // pulled below 1 by an LFO under -0.3.
            return clamp(in[kEnv2].times(p["pEnv2ToShape"], i) + base + in[kLfo + side].times(lfoDepth, i), 0,
                         1);
        });
    }
}

}  // namespace KIVO::voice
