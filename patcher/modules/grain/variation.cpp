/*
 * Multiplies the panel value by weights for pressure, slide, key, velocity and Env2 to get one
 * depth for both sides. Each side's LFO then scales that depth, and the result is limited to 0 to
 * 1. As these are products, a pVariation of 0 silences every other influence.
 */
#include "modules/grain/variation.h"

#include <algorithm>

#include "modules/conversions.h"

namespace KIVO::voice {
namespace {

constexpr ParameterSpec kParameters[] = {
    {"pVariation", 0, 1, 0, "scales the random level, pitch, size and spread of the grains"},
    {"pKeyToVariation", -1, 1, 0, "weight of the key; very strong, about 63 times itself on any note"},
    {"pVelToVariation", 0, 1, 0, "weight of Velocity"},
    kNotePress,
    {"pPressToVariation", 0, 1, 0, "weight of pressure"},
    kNoteSlide,
    {"pSlideToVariation", 0, 1, 0, "weight of slide"},
    {"pEnv2ToVariation", -1, 1, 0, "weight of Env2; below 0 the variation falls as it rises"},
    {"pLFOToVariation", -1, 1, 0, "weight of the LFO"},
};

enum Input { kLfo, kLfoRight, kEnv2, kVelocity, kPitch, kNumInputs };

}  // namespace

VariationModule::VariationModule() : Module("Variation", kParameters, kNumInputs, 2) {}

VOICE_VECTORISED void VariationModule::render(const Inputs& in, const Outputs& out, size_t frames) {
    const auto p = operands<kParameters>();
    const double base = p["pVariation"] * weighted(p["pNotePress"], p["pPressToVariation"]) *
                        weighted(p["pNoteSlide"], p["pSlideToVariation"]);
    const double keyWeight = p["pKeyToVariation"], velocityWeight = p["pVelToVariation"];
    const double envelopeWeight = p["pEnv2ToVariation"];

    Signal closed, depth;
    // Stays at 1 until Env2 passes about 0.09, then falls to 0 at full Env2; 0.55 gives 1 - 0.505
    // = 0.495.
    closed.compute(frames, [&](auto i) { return 1 - clamp(1.1 * in[kEnv2][i] - 0.1, 0, 1); });
    depth.compute(frames, [&](auto i) {
        // The 64 is added to the scaled note and not taken from the note. Stored presets rely on it.
        const double key = in[kPitch].times(0.015 * keyWeight, i) + weighted(64, keyWeight);
        const double velocity = in[kVelocity].times(velocityWeight, i) + (1 - velocityWeight);
        // At weight 1 the factor is 1 - closed and rises with Env2; at -1 it is closed itself and
        // falls. Without the last term, negative weights would lift it above 1.
        const double envelope = 1 - closed.times(envelopeWeight, i) + std::min(envelopeWeight, 0.0);
        return base * key * velocity * envelope;
    });
    for (Side side : kSides) {
        out[side].compute(frames, [&](auto i) {
            // The limit comes after the LFO, so a depth of 2 hides a dip to 0.6: the product is
            // 1.2 and still gives 1.
            return clamp((1 + in[kLfo + side].times(p["pLFOToVariation"], i)) * depth[i], 0, 1);
        });
    }
}

}  // namespace KIVO::voice
