/*
 * Collects all influences on the grain length as semitones, then turns the sum into a factor on
 * pGrainSize. Key, velocity, expression and Env2 are summed once for both sides, while LFO and
 * random amount are added per side. The random generator and the factors keep state between
 * passes.
 */
#include "modules/grain/size.h"

#include <array>

namespace KIVO::voice {
namespace {

constexpr ParameterSpec kParameters[] = {
    {"pKeyToSize", -1, 1, 0, "semitones of size per semitone of Pitch; 12 semitones double the size"},
    {"pGrainSize", 0, 2000, 0, "length of a grain or segment as a fraction of the sound; 1 is all of it"},
    {"pVelToSize", -36, 36, 0, "semitones at full Velocity"},
    {"pVariationToGrain", 0, 36, 0, "random semitones at full variation"},
    kNotePress,
    {"pNotePressToSize", -3.6, 3.6, 0, "units of 24 semitones at full pressure"},
    kNoteSlide,
    {"pNoteSlideToSize", -3.6, 3.6, 0, "units of 24 semitones at full slide"},
    {"pLFOToSize", -36, 36, 0, "semitones at full LFO swing"},
    {"pEnv2ToSize", -36, 36, 0, "semitones at full Env2"},
};

enum Input { kLfo, kLfoRight, kEnv2, kVariation, kVariationRight, kPitch, kVelocity, kNumInputs };

}  // namespace

SizeModule::SizeModule() : Module("Size", kParameters, kNumInputs, 2) {}

VOICE_VECTORISED void SizeModule::render(const Inputs& in, const Outputs& out, size_t frames) {
    const auto p = operands<kParameters>();
    // Full slide at a setting of 0.5 gives 0.5 * 24 = 12 semitones, which doubles the size.
    const double expression =
        (p["pNoteSlide"] * p["pNoteSlideToSize"] + p["pNotePress"] * p["pNotePressToSize"]) * 24;

    Signal noise, common;
    drawNoise(generator_, p["pVariationToGrain"] != 0, noise, frames);
    common.compute(frames, [&](auto i) {
        return in[kPitch].times(p["pKeyToSize"], i) + in[kVelocity].times(p["pVelToSize"], i) + expression +
               in[kEnv2].times(p["pEnv2ToSize"], i);
    });
    // With pGrainSize at 0.1, a sum of 12 gives 0.2. The sum is not limited here.
    factors_.compute(std::array{&out[kLeft], &out[kRight]}, p["pGrainSize"], frames, [&](Side side, auto i) {
        // Both sides use the same noise value, so they differ in random size only where their
        // variation inputs differ.
        const double random = in[kVariation + side].times(p["pVariationToGrain"], i) * noise[i];
        return random + common[i] + in[kLfo + side].times(p["pLFOToSize"], i);
    });
}

}  // namespace KIVO::voice
