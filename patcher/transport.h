#pragma once

#include <array>

#include "support/listbase.h"
#include "support/types.h"

namespace KIVO::voice {

/// The host's transport as the voice has heard of it: tempo and play state for each sample of the block,
/// and anchors from which the beat at any time follows. It starts stopped at beat 0, at 120 bpm in 4/4.
///
/// Changes must come in time order. Each setter answers whether it changed anything. A block keeps its last
/// `kMostChanges` changes of each kind without allocating; a read from before the oldest of them, which the
/// voice never makes, finds the oldest.
class Transport {
public:
    static constexpr size_t kMostChanges = 64;

    /// Where the voice stands in time.
    struct Clock {
        Milliseconds blockStart;
        Milliseconds now;  ///< The time of the event being handled.
        double sampleRate;
    };

    Transport();

    /// Tempo and state become the same for the whole block.
    void prepare(size_t maxBlockSize);

    bool setTempo(const Clock& clock, double beatsPerMinute);
    bool setState(const Clock& clock, TransportState state);
    bool setBeatTime(const Clock& clock, double beats);
    bool setTimeSignature(const Clock& clock, int numerator, int denominator);

    double beatTime(const Clock& clock, Milliseconds time) const;

    /// Forgets all but what is in force from now on.
    void finishBlock();

private:
    /// A value that may change at any sample of the block. It keeps the changes, not the samples, so that
    /// its memory does not depend on the block size.
    class Stepped {
    public:
        explicit Stepped(double value) : start_(value), value_(value) {}

        void prepare(size_t frames);
        double at(size_t sample) const;
        void setFrom(size_t sample, double value);
        void finishBlock() { prepare(frames_); }

    private:
        struct Change {
            size_t sample;
            double value;
        };

        std::array<Change, kMostChanges> changes_{};  ///< In the order of their samples.
        size_t count_ = 0;
        size_t frames_ = 0;
        double start_;  ///< At the start of the block.
        double value_;  ///< In force after the last change.
    };

    void addAnchor(double beats, Milliseconds time);

    Stepped tempo_{120}, state_{0};
    listbase<double> beatTimeAnchors = {0, 0};          ///< Beat and time, pair after pair.
    listbase<double> timeSignatureAnchors = {4, 4, 0};  ///< Numerator, denominator and time.
};

}  // namespace KIVO::voice
