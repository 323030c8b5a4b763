/*
 * Keeps the tempo, play state, beat position and time signature that hold at each moment of a
 * block. Beats are not counted sample by sample: an anchor pairs a beat with a time, and
 * `beatTime` extrapolates from the anchor in force. Tempo and state are looked up by sample,
 * anchors by time. Setters compare with what holds at `clock.now`, and `finishBlock` cuts each
 * record down to its last value.
 */
#include "transport.h"

#include <algorithm>
#include <initializer_list>

#include "support/truncate.h"

namespace KIVO::voice {
namespace {

constexpr size_t kBeatEntry = 2, kSignatureEntry = 3;  // numbers in an entry, the last being its time
constexpr double kTicksPerBeat = 480;

size_t sampleAt(const Transport::Clock& clock, Milliseconds time) {
    return truncateTo<size_t>((time - clock.blockStart) * clock.sampleRate * 0.001);
}

/// Where the entry that is in force at `time` starts.
size_t entryAt(const listbase<double>& entries, size_t width, Milliseconds time) {
    // The first entry is taken without a look at its time, so an earlier time still finds one.
    // With {0, 0, 4, 1000} and time 1500, `next` stops at 4 and the answer is 2. Of equal times
    // the later entry wins.
    size_t next = width;
    while (next < entries.length() && entries[next + width - 1] <= time) next += width;
    return next - width;
}

/// A full list forgets its oldest entry rather than allocate.
void append(listbase<double>& entries, std::initializer_list<double> entry) {
    if (entries.length() + entry.size() > entries.capacity()) {
        std::copy(entries.begin() + entry.size(), entries.end(), entries.begin());
        entries.resize(entries.length() - entry.size());
    }
    for (double number : entry) entries.push(number);
}

void keepLastEntry(listbase<double>& entries, size_t width) {
    // A lone entry would be copied onto itself, which `std::copy` does not allow.
    if (entries.length() == width) return;
    std::copy(entries.end() - width, entries.end(), entries.begin());
    entries.resize(width);
}

}  // namespace

Transport::Transport() {
    // One entry more than the changes, for the one already in force when the block starts.
    beatTimeAnchors.allocate((kMostChanges + 1) * kBeatEntry, true);
    timeSignatureAnchors.allocate((kMostChanges + 1) * kSignatureEntry, true);
}

void Transport::prepare(size_t maxBlockSize) {
    tempo_.prepare(maxBlockSize);
    state_.prepare(maxBlockSize);
}

double Transport::beatTime(const Clock& clock, Milliseconds time) const {
    const size_t anchor = entryAt(beatTimeAnchors, kBeatEntry, time);
    const double beats = beatTimeAnchors[anchor];
    if (state_.at(sampleAt(clock, time)) == 0) return beats;
    // 0.008 is 480 ticks a beat over 60000 ms a minute.
    const double ticks = tempo_.at(sampleAt(clock, clock.now)) * (time - beatTimeAnchors[anchor + 1]) * 0.008;
    // At 120 bpm, 500 ms after the anchor, this is 480 ticks or one beat.
    return ticks / kTicksPerBeat + beats;
}

bool Transport::setTempo(const Clock& clock, double beatsPerMinute) {
    const size_t sample = sampleAt(clock, clock.now);
    if (beatsPerMinute == tempo_.at(sample)) return false;
    // The anchor must be taken while the old tempo still reads: 1000 ms at 120 bpm fix beat 2, and
    // 60 bpm then counts on from there. Set first, the new tempo would apply to the time already
    // played.
    addAnchor(beatTime(clock, clock.now), clock.now);
    tempo_.setFrom(sample, beatsPerMinute);
    return true;
}

bool Transport::setState(const Clock& clock, TransportState state) {
    const size_t sample = sampleAt(clock, clock.now);
    const auto number = static_cast<double>(state);
    if (number == state_.at(sample)) return false;
    state_.setFrom(sample, number);
    // The state already reads as stopped, so this repeats the last anchor's beat, not the beat reached.
    if (state == TransportState::Stopped) addAnchor(beatTime(clock, clock.now), clock.now);
    return true;
}

bool Transport::setBeatTime(const Clock& clock, double beats) {
    const double expected = beatTime(clock, clock.now);
    addAnchor(beats, clock.now);
    // Compared as floats, so that rounding in the doubles does not count as a jump. The anchor is
    // stored either way.
    return static_cast<float>(expected) != static_cast<float>(beats);
}

bool Transport::setTimeSignature(const Clock& clock, int numerator, int denominator) {
    const size_t entry = entryAt(timeSignatureAnchors, kSignatureEntry, clock.now);
    if (timeSignatureAnchors[entry] == numerator && timeSignatureAnchors[entry + 1] == denominator) {
        return false;
    }
    append(timeSignatureAnchors,
           {static_cast<double>(numerator), static_cast<double>(denominator), clock.now});
    return true;
}

void Transport::addAnchor(double beats, Milliseconds time) {
    append(beatTimeAnchors, {beats, time});
}

void Transport::finishBlock() {
    tempo_.finishBlock();
    state_.finishBlock();
    keepLastEntry(beatTimeAnchors, kBeatEntry);
    keepLastEntry(timeSignatureAnchors, kSignatureEntry);
}

void Transport::Stepped::prepare(size_t frames) {
    frames_ = frames;
    start_ = value_;
    count_ = 0;
}

double Transport::Stepped::at(size_t sample) const {
    if (sample >= frames_) return value_;
    for (size_t n = count_; n > 0; --n) {
        if (changes_[n - 1].sample <= sample) return changes_[n - 1].value;
    }
    return start_;
}

/// The value holds from `sample` to the end of the block, over any change that came before it there.
void Transport::Stepped::setFrom(size_t sample, double value) {
    value_ = value;
    if (sample >= frames_) return;
    while (count_ > 0 && changes_[count_ - 1].sample >= sample) --count_;
    if (count_ == changes_.size()) {
        // The oldest change becomes the starting value, so reads from its sample on are
        // unaffected.
        start_ = changes_[0].value;
        std::copy(changes_.begin() + 1, changes_.end(), changes_.begin());
        --count_;
    }
    changes_[count_++] = {sample, value};
}

}  // namespace KIVO::voice
