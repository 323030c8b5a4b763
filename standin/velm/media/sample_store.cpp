#include "media/sample_store.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace standin {
namespace {

/// Holds a flag that threads take in turn, if it could be had.
class Claim {
public:
    Claim(std::atomic<bool>& flag, bool wait) : flag_(flag) {
        while (!(held_ = !flag_.exchange(true)) && wait) std::this_thread::yield();
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    ~Claim() {
        if (held_) flag_ = false;
    }

    explicit operator bool() const { return held_; }

private:
    std::atomic<bool>& flag_;
    bool held_ = false;
};

}  // namespace

class SampleStore::Edit {
public:
    explicit Edit(SampleStore& store) : store_(store) { store_.beginEdit(); }
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;
    ~Edit() { store_.endEdit(); }

private:
    SampleStore& store_;
};

float* SampleStore::lock() {
    if (!samples_ || editing_) return nullptr;
    ++locks_;
    float* samples = editing_ ? nullptr : samples_.load();
    if (!samples) unlock();
    return samples;
}

void SampleStore::beginEdit() {
    while (editing_.exchange(true)) std::this_thread::yield();
    while (locks_ > 0) std::this_thread::yield();
}

void SampleStore::assign(Sound sound) {
    const long frames = sound.frames();
    const Edit edit(*this);
    own_.swap(sound.samples);
    sampleRate_ = sound.sampleRate;
    show(own_.data(), frames, sound.channels);
}

void SampleStore::resize(long frames, long channels) {
    const Edit edit(*this);
    copyLentSamples();
    own_.resize(frames * channels);
    show(own_.data(), frames, channels);
}

void SampleStore::setSampleRate(double rate) {
    const Edit edit(*this);
    sampleRate_ = rate;
}

Sound SampleStore::read() {
    const Edit edit(*this);
    const float* samples = samples_;
    return {{samples, samples + frames_ * channels_}, channels_, sampleRate_};
}

bool SampleStore::offer(float* memory, long frames, long channels) {
    const Claim claim(offerBusy_, false);
    if (!claim || !memory || frames < 0 || channels < 0) return false;
    const bool shown = memory == samples_ && frames == frames_ && channels == channels_;
    offer_ = shown ? Offer{} : Offer{memory, frames, channels};
    if (!shown) velm::qelem_set(accepter_.get());
    return true;
}

void SampleStore::clear(double sampleRate) {
    {
        const Claim claim(offerBusy_, true);
        offer_ = {};
    }
    assign({{}, 0, sampleRate});
}

void SampleStore::acceptOffer() {
    const Claim claim(offerBusy_, true);
    const Offer offer = std::exchange(offer_, {});
    if (!offer.memory) return;
    const Edit edit(*this);
    own_.resize(offer.frames * offer.channels);
    show(offer.memory, offer.frames, offer.channels);
}

void SampleStore::copyLentSamples() {
    if (!samples_ || samples_ == own_.data()) return;
    std::copy_n(samples_.load(), own_.size(), own_.begin());
    samples_ = own_.data();
}

void SampleStore::show(float* samples, long frames, long channels) {
    frames_ = frames;
    channels_ = channels;
    samples_ = frames * channels > 0 ? samples : nullptr;
}

}  // namespace standin
