/*
 * Plays the sound as grains, one output sample per side and tick. Grains::tick() picks a kind of
 * player from mode_, hands each side's own player a GrainInput built from Signals, and stores the
 * result in s.grains. The players keep their heads between ticks and fix a grain's start and level
 * when it begins, so the control signals have to be filled in before this tick. Players of the
 * other modes stand still and keep their state. Every hundredth sample, the left side's heads go
 * to the display buffer.
 */
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "plain_module.h"

namespace plain {

/// What one side's players are given for one sample. Positions and sizes are fractions of the sound.
struct GrainInput {
    const Buffer<const float>& sound;
    size_t channel;
    bool trigger;
    double step;  ///< Frames of the sound a sample.
    double position, size, shape, variation;
    double newLevel;  ///< For whatever starts on this sample.

    double toFraction(double frames) const { return divideOrZero(frames, sound.length()); }

    /// Silent outside the sound. The last frame is followed by the first.
    double read(double phase) const {
        // Phase 1 lands on the last frame: with 5 frames, phase 1 gives frame 4, and 1.1 gives
        // 4.4, a blend of frames 4 and 0.
        const double frame = phase * (sound.length() - 1);
        // Has to come before the cast, since a negative or NaN frame has no defined size_t value.
        // It also turns away an empty sound and a channel that the sound lacks.
        if (!sound.holds(frame, channel)) return 0;
        const auto whole = static_cast<size_t>(frame);
        const double a = sound.at(whole, channel);
        const double b = sound.at((whole + 1) % sound.frames, channel);
        return a + (b - a) * fraction(frame);
    }
};

/// One side's sample, and up to two heads for the display.
struct GrainOutput {
    struct Mark {
        double level;  ///< Before the first envelope.
        double position;
    };
    double sample = 0;
    std::array<std::optional<Mark>, 2> marks{};
};

/// Two heads, half a window apart.
class OverlapPlayer {
public:
    GrainOutput tick(const GrainInput& in) {
        if (in.trigger) {
            // A ramp of 1 makes the loop below restart this head at once. The other head is put
            // halfway through its window and keeps its old level until it restarts.
            heads_[0].ramp = 1;
            heads_[1] = {.ramp = 0.5, .start = in.position, .offset = 0, .level = heads_[1].level};
        }
        for (Head& head : heads_) {
            if (head.ramp >= 1) {
                head = {.ramp = 0, .start = in.position, .offset = 0, .level = in.newLevel};
                // A size of 0 stops both ramps, because the division below then gives 0, and they
                // wait for the next trigger.
                frames_ = in.size * in.sound.length();
            }
        }

        // Bends the ramp to move the window's peak. Shape 0.5 gives 4.95 / 5.5 + 0.1 = 1, a
        // symmetric sine; shape 0 gives about 0.03, a peak almost at the start; shape 1 gives
        // about 31.6, a peak near the end.
        const double skew = powerOrZero(divideOrZero(9.9 * in.shape, 10 - 9 * in.shape) + 0.1, 1.5);
        GrainOutput out;
        for (size_t h = 0; h < heads_.size(); ++h) {
            Head& head = heads_[h];
            const double window = fastSine(static_cast<float>(kPi * powerOrZero(head.ramp, skew)));
            out.sample += in.read(head.start + head.offset) * window * head.level;
            head.offset += in.toFraction(in.step);
            // The size of the step counts here, not its sign, so a grain that reads backwards
            // still reaches the end of its window.
            head.ramp += divideOrZero(std::abs(in.step), frames_);
            out.marks[h] = {window, head.start + head.offset};
        }
        return out;
    }

private:
    struct Head {
        double ramp, start, offset, level;
    };

    std::array<Head, 2> heads_{};
    double frames_ = 0;  ///< Both heads follow the size that the later one started with.
};

/// Up to twenty grains of rising length with staggered onsets.
class CloudPlayer {
public:
    /// `detune` is added to the step of a grain that starts now, at full variation.
    GrainOutput tick(const GrainInput& in, double density, double detune) {
        if (in.trigger) scatter(in, density, detune);

        GrainOutput out;
        // A fractional density rounds up: 2.5 plays grains 0, 1 and 2. The top density of 20 just
        // fits grains_.
        for (int g = 0; g < count_; ++g) {
            Grain& grain = grains_.at(g);
            if (grain.ramp >= 1) grain = newGrain(in, g, detune);

            const double phase = grain.start + grain.offset;
            out.sample +=
                in.read(phase) * fastSine(static_cast<float>(grain.ramp * kPi)) * grain.level * gain_;
            if (g < 2) out.marks[g] = {1, phase};
            grain.offset += in.toFraction(in.step + grain.detune);
            grain.ramp += divideOrZero(in.step + grain.detune, grain.frames);
        }
        return out;
    }

private:
    struct Grain {
        double ramp, start, offset, frames, level, detune;
    };

    static Grain newGrain(const GrainInput& in, int number, double detune) {
        // The square root gives the grains different lengths, so they drift apart as they restart:
        // number 0 lasts one size, 1 lasts two and 4 lasts three.
        return {.ramp = 0,
                .start = in.position,
                .offset = 0,
                .frames = in.size * in.sound.length() * (1 + std::sqrt(number)),
                .level = in.newLevel,
                .detune = detune * in.variation};
    }

    /// Each grain waits in silence, at its old start, for the end of its window; the first is there already.
    void scatter(const GrainInput& in, double density, double detune) {
        count_ = density;
        gain_ = 0.9 * std::pow(2, 1 / density);
        for (int g = 0; g < count_; ++g) {
            Grain waiting = newGrain(in, g, detune);
            // With a density of 4 the ramps are 1, 0.75, 0.5 and 0.25. The first grain restarts in
            // this same tick; each later one waits out the rest of its own, longer window.
            waiting.ramp = 1 - g / density;
            waiting.start = grains_.at(g).start;
            waiting.level = 0;
            grains_.at(g) = waiting;
        }
    }

    std::array<Grain, 20> grains_{};
    double count_ = 1;
    // Stays 0 until the first trigger, so a cloud that is switched to in the middle of a note is
    // silent until it has had one.
    double gain_ = 0;
};

/// One stretch of the sound after another, joined by equal-power crossfades.
class SegmentPlayer {
public:
    /// `direction` is 1 or -1, for a segment that starts now.
    GrainOutput tick(const GrainInput& in, double direction) {
        if (in.trigger) {
            // Level 0 and no room make the crossfade into a new note start from silence and finish
            // in one sample.
            current_ = {in.position, direction, 0};
            room_ = 0;
        }
        if (in.trigger || finished_) start(in, direction);

        GrainOutput out;
        out.sample = in.read(current_.position) * current_.level;
        if (fade_ < 1) out.sample = crossfade(in, out.sample);
        out.marks[0] = {1, current_.position};

        current_.position += in.toFraction(in.step) * current_.direction;
        finished_ = (current_.direction > 0 && current_.position > end_) ||
                    (current_.direction < 0 && current_.position < end_);
        return out;
    }

private:
    struct Head {
        double position, direction, level;
    };

    void start(const GrainInput& in, double direction) {
        fading_ = current_;
        fade_ = 0;
        // Uses the room_ left by the segment that has just ended, so it has to be read before the
        // branches below replace it.
        fadeLength_ = limit(in.shape * in.size, 0, room_);
        current_.direction = direction;
        current_.level = in.newLevel;
        if (direction > 0) {
            // Leaves space for the segment and a fade after it. With a size of 0.2, a fade of 0.1
            // and a position of 0.9, it starts at 0.7 and ends at 0.9.
            current_.position = limit(in.position, 0, 1 - in.size - fadeLength_);
            end_ = current_.position + in.size;
            room_ = 1 - end_;
        } else {
            // A backward segment starts at its upper edge and runs down, so the requested position
            // is its end.
            end_ = limit(in.position, fadeLength_, 1 - in.size);
            current_.position = end_ + in.size;
            room_ = current_.position;
        }
    }

    double crossfade(const GrainInput& in, double incoming) {
        const double outgoing = in.read(fading_.position) * fading_.level;
        const auto angle = static_cast<float>(0.5 * fade_ * kPi);
        // A length of 0 has to finish at once: divideOrZero() would give a step of 0 and the fade
        // would never end.
        const double step = fadeLength_ == 0 ? 1 : divideOrZero(in.step, fadeLength_ * in.sound.length());
        fade_ = limit(fade_ + step, 0, 1);
        fading_.position += in.toFraction(in.step) * fading_.direction;
        return fastSine(angle + 1.5707964F) * outgoing + fastSine(angle) * incoming;
    }

    Head current_{};
    Head fading_{};
    double end_ = 0;
    double room_ = 0;  ///< The longest that the next crossfade may be.
    double fadeLength_ = 0;
    double fade_ = 0;
    bool finished_ = false;
};

class Grains : Module {
public:
    using Module::Module;

    /// Between two modes nothing plays, and the last output is held.
    void tick(Signals& s) {
        sinceDrawn_ = (sinceDrawn_ + 1) % 100;
        // Lies in [-1.75, 0.25), so variation mostly lowers the level: at full variation and 24
        // dB, from -42 to just under +6 dB. Both sides share the draw.
        const double levelDraw = levelGenerator_.draw() - 0.75;
        const auto play = [&](auto& players, auto... extras) {
            for (Side side : kSides) {
                const GrainOutput out = players[side].tick(input(s, side, levelDraw), extras...);
                last_[side] = out.sample;
                if (side == Left && sinceDrawn_ == 0) draw(out, s.env1);
            }
        };

        if (mode_ == 0) {
            play(overlap_);
        } else if (mode_ == 1) {
            // The ratio less 1, because it is added to the step: a shift of 12 semitones up gives
            // about 1, and 12 down about -0.5.
            play(cloud_, density_, noteToHertz(pitchGenerator_.draw() * pitchFlux_) / kHertzAtNoteZero - 1);
        } else if (mode_ == 2) {
            // The absolute draw is spread evenly from 0 to 1, so a chance of 0.25 reverses about a
            // quarter of the segments. Both sides get the same direction.
            play(segment_, std::abs(directionGenerator_.draw()) <= chanceReverse_ ? -1.0 : 1.0);
        }
        s.grains = last_;
    }

private:
    GrainInput input(const Signals& s, Side side, double levelDraw) const {
        return {.sound = sound(),
                .channel = side == Left ? 0 : static_cast<size_t>(stereoOn_),
                .trigger = s.trigger > 0,
                .step = s.pitch[side] * divideOrZero(fileRate_, rate()),
                .position = s.position[side],
                .size = s.size[side],
                .shape = s.shape[side],
                .variation = s.variation[side],
                .newLevel = powerOrZero(10, s.variation[side] * volumeVariation_ * levelDraw * 0.05)};
    }

    void draw(const GrainOutput& out, double envelope) const {
        for (int head = 0; head < 2; ++head) {
            if (const auto& mark = out.marks[head]) {
                // Levels and positions sit 32 frames apart: slot 3 writes levels to frames 6 and
                // 7, and positions to 38 and 39. An empty mark leaves the old values in place.
                show(2 * slot_ + head, mark->level * envelope);
                show(32 + 2 * slot_ + head, mark->position);
            }
        }
    }

    void show(double frame, double value) const {
        if (display().holds(frame, 0)) {
            display().at(static_cast<size_t>(frame), 0) = static_cast<float>(value);
        }
    }

    Value volumeVariation_ = parameter("pVolumeVariation", 0, 24);
    Value mode_ = parameter("pMode", 0, 2);
    Value stereoOn_ = parameter("pStereoOn", 0, 1);
    [[maybe_unused]] Value isStereo_ = parameter("pIsStereo", 0, 1);
    Value density_ = parameter("pDensity", 2, 20);
    Value pitchFlux_ = parameter("pGrainPitchFlux", 0, 24);
    Value chanceReverse_ = parameter("pChanceReverse", 0, 1);
    Value slot_ = parameter("voice", 0, 16);
    Value fileRate_ = parameter("pFileSR", 0, 192000);

    Random levelGenerator_ = generator();
    Random pitchGenerator_ = generator();
    Random directionGenerator_ = generator();

    std::array<OverlapPlayer, 2> overlap_{};
    std::array<CloudPlayer, 2> cloud_{};
    std::array<SegmentPlayer, 2> segment_{};
    Stereo last_{};
    int sinceDrawn_ = 0;
};

}  // namespace plain
