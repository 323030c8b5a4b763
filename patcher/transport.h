#pragma once

#include "support/listbase.h"
#include "support/types.h"

namespace KIVO::voice {

/// The host's transport as the voice has heard of it: tempo and play state for each sample of the block,
/// and anchors from which the beat at any time follows. It starts stopped at beat 0, at 120 bpm in 4/4.
///
/// Changes must come in time order. Each setter answers whether it changed anything.
class Transport {
public:
    /// Where the voice stands in time.
    struct Clock {
        Milliseconds blockStart;
        Milliseconds now;  ///< The time of the event being handled.
        double sampleRate;
    };

    Transport();

    /// Allocates. Tempo and state become the same for the whole block.
    void prepare(size_t maxBlockSize);

    bool setTempo(const Clock& clock, double beatsPerMinute);
    bool setState(const Clock& clock, TransportState state);
    bool setBeatTime(const Clock& clock, double beats);
    bool setTimeSignature(const Clock& clock, int numerator, int denominator);

    double beatTime(const Clock& clock, Milliseconds time) const;

    /// Forgets all but what is in force from now on.
    void finishBlock();

private:
    /// A value that may change at any sample of the block.
    class Stepped {
    public:
        explicit Stepped(double value) : value_(value) {}

        void prepare(size_t frames);
        double at(size_t sample) const { return sample < samples_.length() ? samples_[sample] : value_; }
        void setFrom(size_t sample, double value);
        void finishBlock();

    private:
        listbase<double> samples_;
        double value_;
        bool changed_ = false;
    };

    void addAnchor(double beats, Milliseconds time);

    Stepped tempo_{120}, state_{0};
    listbase<double> beatTimeAnchors = {0, 0};          ///< Beat and time, pair after pair.
    listbase<double> timeSignatureAnchors = {4, 4, 0};  ///< Numerator, denominator and time.
};

}  // namespace KIVO::voice
