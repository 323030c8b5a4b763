/*
 * Works out where in the sound a grain should start, for both sides at every frame. A start point
 * shared by the sides gathers the note, velocity and envelope offsets. A scan speed drives one
 * running sum per side, held or looped within the scan distance. Start point, scan, LFO and random
 * scatter are then added and wrapped into one length of the sound. The start point and the scan
 * sums carry over from pass to pass, so passes must follow one another in order.
 */
#include "modules/grain/position.h"

#include "modules/conversions.h"

namespace KIVO::voice {
namespace {

constexpr ParameterSpec kParameters[] = {
    {"pKeyToPosition", 0, 1, 0, "fraction of the sound per semitone of Pitch"},
    {"pScanKeyOn", 0, 1, 0, "how far the scan speed follows Pitch"},
    {"pPosition", 0, 1, 0.5, "start point as a fraction of the sound"},
    {"pScanRate", 0, 4, 0, "scan speed; 1 is the sound's own speed"},
    {"pVelToScan", -1, 1, 0, "weight of Velocity in the scan speed"},
    {"pVelToPosition", -1, 1, 0, "offset per unit of Velocity + 1"},
    {"pNotePressToPosition", -1, 1, 0, "start point added at full pressure"},
    {"pScanLoopOn", 0, 1, 0, "above 0 the scan loops; at 0 it stops at its ends"},
    kNotePress,
    {"pScanDistance", 0, 1, 0, "length of the scanned stretch as a fraction of the sound"},
    kNoteSlide,
    {"pNoteSlideToPosition", -1, 1, 0, "start point added at full slide"},
    {"pSlideToScan", 0, 2, 0, "weight of slide in the scan speed"},
    {"pPositionSmooth", 0, 1, 0, "stored only; has no effect on the sound"},
    kNotePB,
    {"pNotePBToPosition", 0, 1, 0, "start point added at full bend"},
    {"pSmooth", 0, 1, 0, "smoothing of the start point between triggers; 1 freezes it"},
    {"pGlobalVariation", 0, 1, 0, "scales the random spread"},
    {"pLFOToPosition", -1, 1, 0, "offset at full LFO swing"},
    {"pLFOToScan", -2, 2, 0, "LFO depth, as a share of the scan speed"},
    {"pVariationToPosition", 0, 2000, 0, "random spread at full variation, in ms of the sound"},
    {"pEnv2ToPosition", -1, 1, 0, "offset at full Env2"},
    {"pEnv2ToScan", 0, 2, 0, "weight of Env2 in the scan speed"},
    {"pFileSR", 0, 192000, 0, "the sound's sample rate in Hz; at 0 there is no scan and no spread"},
    {"pRandToPosition", 0, 1, 0, "depth of a random offset"},
};

// A side's input is found as kLfo + side or kVariation + side, so the right one must directly
// follow the left. kNumInputs must stay last, as it serves as the count.
enum Input { kTrigger, kLfo, kLfoRight, kEnv2, kVariation, kVariationRight, kPitch, kVelocity, kNumInputs };

}  // namespace

PositionModule::PositionModule() : Module("Position", kParameters, kNumInputs, 2) {}

void PositionModule::initializeObjects() {
    seedAfresh(spreadGenerator_);
    seedAfresh(offsetGenerator_);
}

VOICE_VECTORISED void PositionModule::render(const Inputs& in, const Outputs& out, size_t frames) {
    const auto p = operands<kParameters>();
    // One millisecond as a fraction of the sound: at 48000 Hz and 96000 frames it is 48000 /
    // 96000000 = 0.0005, so a spread of 500 ms covers 0.25.
    const double soundPerMillisecond = safeDivide(p["pFileSR"], 1000 * static_cast<double>(sound_->frames));
    const double spread =
        getSampleRate() == 0 ? 0 : p["pGlobalVariation"] * p["pVariationToPosition"] * soundPerMillisecond;

    Signal base, speed, noise;
    Stereo<Signal> scanned;
    basePosition(in, base, frames);
    scanSpeed(in, speed, frames);
    drawNoise(spreadGenerator_, spread != 0, noise, frames);
    scan(in, speed, scanned, frames);
    for (Side side : kSides) {
        out[side].compute(frames, [&](auto i) {
            // Both sides share the noise but scale it by their own variation. The absolute value
            // keeps the noise from turning the scatter's direction.
            const double scatter = in[kVariation + side].times(spread, i) * std::abs(noise[i]);
            // Adding 1, a whole length, does not change the place in the sound but lifts sums down
            // to -1 out of the negative range: -0.25 becomes 0.75.
            return fraction(in[kLfo + side].times(p["pLFOToPosition"], i) + base[i] + scatter + 1 +
                            scanned[side][i]);
        });
    }
}

void PositionModule::basePosition(const Inputs& in, Signal& base, size_t frames) {
    const auto p = operands<kParameters>();
    const double target = p["pPosition"] + p["pNotePressToPosition"] * p["pNotePress"] +
                          p["pNoteSlideToPosition"] * p["pNoteSlide"] + p["pNotePBToPosition"] * p["pNotePB"];

    Signal start, noise;
    start.follow(frames, start_, [&](double before, auto i) {
        // A trigger of 1 removes the inertia, so a new note starts right at the target. Between
        // triggers, with pSmooth at 0.9, a start of 0.2 and a target of 0.6 give 0.06 + 0.18 =
        // 0.24.
        const double inertia = p["pSmooth"] * (1 - in[kTrigger][i]);
        return target * (1 - inertia) + before * inertia;
    });
    drawNoise(offsetGenerator_, p["pRandToPosition"] != 0, noise, frames);
    base.compute(frames, [&](auto i) {
        const double offset = noise[i] * p["pRandToPosition"] + in[kPitch].times(p["pKeyToPosition"], i) +
                              (in[kVelocity].times(p["pVelToPosition"], i) + p["pVelToPosition"]);
        return in[kEnv2].times(p["pEnv2ToPosition"], i) + start[i] + offset;
    });
}

/// In fractions of the sound per sample, before the LFO.
void PositionModule::scanSpeed(const Inputs& in, Signal& speed, size_t frames) const {
    const auto p = operands<kParameters>();
    // A sound of 96000 frames recorded at the output rate advances by 1/96000 per sample.
    const double ownSpeed = safeDivide(p["pFileSR"], getSampleRate() * static_cast<double>(sound_->frames));
    const double unmodulated = weighted(p["pNoteSlide"], p["pSlideToScan"]) * p["pScanRate"] * ownSpeed;

    Signal key;
    key.compute(frames, [&](auto i) { return semitonesToRatio(in[kPitch].times(p["pScanKeyOn"], i)); });
    speed.compute(frames, [&](auto i) {
        // A weight of 0 leaves the factor at 1, and a weight of 1 makes it the velocity itself.
        // The envelope works alike, but its weight reaches 2: at Env2 0 the factor is then -1 and
        // the scan runs backwards.
        const double velocity = in[kVelocity].times(p["pVelToScan"], i) + 1 - p["pVelToScan"];
        const double envelope = in[kEnv2].times(p["pEnv2ToScan"], i) + 1 - p["pEnv2ToScan"];
        return velocity * envelope * unmodulated * key[i];
    });
}

/// Both sides in one loop, so that their two chains of sums overlap.
void PositionModule::scan(const Inputs& in, const Signal& speed, Stereo<Signal>& scanned, size_t frames) {
    const auto p = operands<kParameters>();
    const double distance = p["pScanDistance"];
    const bool loops = p["pScanLoopOn"] > 0;
    // A looping scan may run backwards below the start point, while one that stops has its lower
    // end there.
    const double lowest = loops ? -distance : 0;

    Stereo<Signal> step;
    for (Side side : kSides) {
        step[side].compute(
            frames, [&](auto i) { return speed[i] * (1 + in[kLfo + side].times(p["pLFOToScan"], i)); });
    }
    const bool restarts = in[kTrigger].mayBeAbove(0);  // if not, the loop need not look
    if (!restarts && scanInside(step, lowest, distance, scanned, frames)) return;
    Signal::followBoth(scanned, scanned_, frames, [&](Side side, double before, auto i) {
        // A trigger drops the old sum, and the scan begins one step away from zero.
        const double next = restarts && in[kTrigger][i] > 0 ? step[side][i] : before + step[side][i];
        if (next > lowest && next < distance) [[likely]] {
            return next;
        }
        if (!loops) return clamp(next, 0, distance);
        // fmod keeps the sign, so with a distance of 0.25 a sum of 0.26 becomes 0.01 and -0.26
        // becomes -0.01. A distance of 0 is caught first because fmod would give NaN.
        return distance == 0 ? 0 : std::fmod(next, distance);
    });
}

/// A steady step only climbs or only falls, so when the first and the last sums of a pass lie inside the
/// bounds, all of them do, and they need no look at the bounds. Answers false, having kept nothing, when a
/// sum may leave them or a side stands still.
bool PositionModule::scanInside(const Stereo<Signal>& step, double lowest, double distance,
                                Stereo<Signal>& scanned, size_t frames) {
    if (!step[kLeft].isSteady() || !step[kRight].isSteady()) return false;
    // Works on a copy, so that after a refusal the general loop in scan starts from the same sums
    // and overwrites what was written here.
    Stereo<double> sums = scanned_;
    Samples &left = scanned[kLeft].overwrite(frames), &right = scanned[kRight].overwrite(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = sums[kLeft] += step[kLeft][0];
        right[i] = sums[kRight] += step[kRight][0];
    }
    for (Side side : kSides) {
        const double first = scanned[side][0], last = sums[side];
        const bool inside = first > lowest && last > lowest && first < distance && last < distance;
        // A step of zero, or one too small to change the sum, counts as standing still.
        if (!inside || first == scanned_[side]) return false;  // NaN is not inside
    }
    // Stored only once both sides have passed the check, since one side's failure sends both to
    // the general loop.
    scanned_ = sums;
    return true;
}

}  // namespace KIVO::voice
