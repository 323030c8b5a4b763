#pragma once

#include <atomic>

#include "kernel/values.h"
#include "media/sound_file.h"

namespace standin {

/// The samples that the buffers of one name share.
///
/// Any number of locks may be held at once, or one edit. An edit turns new locks away and then waits for the
/// old ones, so that it cannot starve and locking never has to wait.
class SampleStore {
public:
    /// [real-time]
    float* lock();
    void unlock() { --locks_; }
    velm::buffer_info info() const { return {samples_, frames_, channels_, sampleRate_}; }
    void markDirty() { timesDirtied_.fetch_add(1, std::memory_order_relaxed); }
    long timesDirtied() const { return timesDirtied_; }

    /// [main] Edits do not nest.
    void beginEdit();
    void endEdit() { editing_ = false; }

    /// [main] Each is an edit of its own. A change of the samples ends the use of lent memory.
    void assign(Sound sound);
    void resize(long frames, long channels);
    void setSampleRate(double rate);
    Sound read();

    /// [real-time] Asks the main thread to put a plug-in's memory in place of the samples.
    bool offer(float* memory, long frames, long channels);
    /// [main] When the last buffer of the name has gone: no samples, and an offer that waits goes too.
    void clear(double sampleRate);

private:
    struct Offer {
        float* memory = nullptr;
        long frames = 0;
        long channels = 0;
    };

    class Edit;

    void acceptOffer();
    void copyLentSamples();
    void show(float* samples, long frames, long channels);

    std::atomic<long> locks_ = 0;
    std::atomic<bool> editing_ = false;
    std::atomic<long> timesDirtied_ = 0;

    std::atomic<float*> samples_ = nullptr;
    std::atomic<long> frames_ = 0;
    std::atomic<long> channels_ = 0;
    std::atomic<double> sampleRate_ = 44100;

    /// While lent memory is shown this is kept at its size, so that giving it back need not allocate.
    std::vector<float> own_;

    std::atomic<bool> offerBusy_ = false;
    Offer offer_;
    QueueElement accepter_{
        velm::qelem_new(this, [](void* store) { static_cast<SampleStore*>(store)->acceptOffer(); })};
};

}  // namespace standin
