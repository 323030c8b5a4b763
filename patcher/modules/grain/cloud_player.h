#pragma once

#include <array>
#include <cstddef>

#include "modules/grain/grain_side.h"

namespace KIVO::voice {

/// Mode 1, one side: a trigger starts a cloud of grains of staggered onsets and growing lengths. Each grain
/// then starts again on its own when its window is through, with a new position, level, length and pitch.
class CloudPlayer {
public:
    static constexpr size_t kMaxGrains = 20;

    /// The grains' state lies in data references of the voice, one array a field, in this order.
    enum Field { kPitch, kVolume, kGrainSizeSamples, kPosition, kWindowRamp, kReadOutPointer, kNumFields };

    struct Settings {
        double density;
        double pitchFlux;       ///< Semitones.
        LazyDraws& pitchDraws;  ///< Shared by both sides.
    };

    Float64View& array(size_t field) { return arrays_[field]; }

    void play(const GrainSide& side, const Settings& settings, Samples& out);

    /// Clears what is no longer finite.
    void recover();

private:
    struct Grain {
        double pitch;  ///< Added to the side's step.
        double volume;
        double size;      ///< Frames of the sound.
        double position;  ///< Fraction of the sound.
        double ramp;      ///< Phase of the window; the grain restarts at 1.
        double pointer;   ///< Travelled since the restart.
    };

    /// What the last trigger set.
    struct Cloud {
        double count = 1, gain = 0;
    };

    /// One grain's read position and windowed level at each frame of a pass.
    struct Path {
        alignas(64) Samples phase, level;
    };

    struct Outlook;

    double* values(Field field) const { return arrays_[field]->data; }
    Grain load(size_t g) const;
    void store(size_t g, const Grain& grain);

    void lookAhead(const GrainSide& side, Outlook& outlook) const;
    void traceRun(size_t g, const GrainSide& side, const Outlook& outlook, Path& path);
    size_t traceFrames(size_t g, const GrainSide& side, const Settings& settings, const Cloud& triggered,
                       Path& path);

    std::array<Float64View, kNumFields> arrays_;
    Cloud cloud_;
};

}  // namespace KIVO::voice
