/*
 * Produces the five inlet signals block by block, either from one synthetic note or from a
 * five-channel recording. Both sources keep their place between calls, so blocks must be asked for
 * in order, up to the frame count that sets the render's length. The note relies on the vectors
 * keeping their contents and rewrites only what changes; the recording overwrites every frame of a
 * block.
 */
#include "controls.h"

#include <algorithm>
#include <cmath>
#include <sndfile.hh>
#include <stdexcept>
#include <vector>

#include "input_file.h"
#include "warning.h"

namespace render {
namespace {

/// A signal that is 1 until some frame and 0 from then on. It leaves a block that is as the last one was.
class Pulse {
public:
    explicit Pulse(long length) : remaining_(length) {}

    void next(double* vector, long frames) {
        // A length of 100 in blocks of 64 gives 64 ones, then 36, then 0; after that the vector is
        // already clear and is left alone.
        const long high = std::min(remaining_, frames);
        remaining_ -= high;
        if (high == high_) return;
        high_ = high;
        std::fill(std::fill_n(vector, high, 1.0), vector + frames, 0.0);
    }

private:
    long remaining_;
    // Matches no real count, so the first block is written even when the length is 0.
    long high_ = -1;
};

class OneNote final : public Controls {
public:
    // The gate is cut at the end of the render, which also keeps a huge hold within the range of
    // `lround`.
    OneNote(const Note& note, double rate)
        : note_(note),
          frames_(std::lround(note.seconds * rate)),
          gate_(std::lround(std::min(note.hold, note.seconds) * rate)) {}

    long frames() const override { return frames_; }

    void next(const Inlets& inlets, long frames) override {
        trigger_.next(inlets[Trigger], frames);
        gate_.next(inlets[Gate], frames);
        // These three never change, and no later block is longer than the first, so one fill lasts
        // for the whole render.
        if (begun_) return;
        begun_ = true;
        std::fill_n(inlets[Pitch], frames, note_.pitch);
        std::fill_n(inlets[Velocity], frames, note_.velocity);
        std::fill_n(inlets[Lfo], frames, 1.0);
    }

private:
    Note note_;
    long frames_;
    Pulse trigger_{1};
    Pulse gate_;
    bool begun_ = false;
};

// The file's channels must come in the order of `Inlet`.
class ControlsFile final : public Controls {
public:
    ControlsFile(const std::string& name, double rate) : name_(name), file_(checked(name)) {
        if (!file_.rawHandle()) fail(file_.strError());
        if (file_.channels() != InletCount) {
            fail("controls need five channels, not " + std::to_string(file_.channels()));
        }
        if (file_.frames() < 1) fail("it holds no frames");
        // Its frames are the render's: at another rate the phrase would play faster or slower.
        if (file_.samplerate() != rate) {
            fail(printed("it was recorded at %.10g Hz, and the render runs at %.10g Hz; give --rate %.10g",
                         static_cast<double>(file_.samplerate()), rate,
                         static_cast<double>(file_.samplerate())));
        }
    }

    long frames() const override { return file_.frames(); }

    void next(const Inlets& inlets, long frames) override {
        interleaved_.resize(frames * InletCount);
        // `readf` counts frames, not samples, so a short count means that the file ended early or
        // failed.
        if (file_.readf(interleaved_.data(), frames) != frames) fail("it can't be read to its end");
        for (long frame = 0; frame < frames; ++frame) {
            for (int inlet = 0; inlet < InletCount; ++inlet) {
                // Pitch, inlet 2, of frame 2 is sample 2 * 5 + 2 = 12.
                inlets[inlet][frame] = interleaved_[frame * InletCount + inlet];
            }
        }
    }

private:
    // Runs while `file_` is being initialised, so that a missing file or a folder is named before
    // the library tries to open it.
    static SndfileHandle checked(const std::string& name) {
        requireInputFile(name);
        return SndfileHandle(name);
    }

    [[noreturn]] void fail(const std::string& reason) const {
        throw std::runtime_error(name_ + ": " + reason);
    }

    std::string name_;
    SndfileHandle file_;
    std::vector<double> interleaved_;
};

}  // namespace

std::unique_ptr<Controls> makeControls(const Options& options) {
    if (options.controls) return std::make_unique<ControlsFile>(*options.controls, options.rate);
    return std::make_unique<OneNote>(options.note, options.rate);
}

}  // namespace render
