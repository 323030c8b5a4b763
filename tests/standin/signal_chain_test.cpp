/*
 * Checks how boxes are prepared, how samples and time move through them, and what code in the
 * audio role may call. The first tests process blocks by hand and compare outputs, messages and
 * the clock. Another counts allocations, frees and locks around a series of calls. The last lets a
 * threaded host play while the main thread makes, frees and changes things at random; its checks
 * sit in the reader, which the boxes call through their hook.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <random>

#include "host_helpers.h"
#include "realtime_probe.h"

namespace standin {
namespace {

using namespace velm;
using test_support::RealtimeProbe;
using testing::ElementsAre;

SentMessage reported(const char* what, double number) {
    return {1, what, {number}};
}

TEST(SignalChain, PreparesAndPlaysBoxesMadeBeforeAndAfterTheStart) {
    Host host;
    Box early = makeGain(host, {"@gain", 2});
    host.startAudio({.sampleRate = 1000, .blockSize = 2, .vectorSize = 4});
    Box late = makeGain(host, {"@gain", 3});
    EXPECT_EQ(sys_getblksize(), 2);

    std::fill_n(early.input(0).begin(), 4, 1.0);
    std::vector<double> input{1, 2, 3, 4}, output(4, -1);
    late.connect(std::array{input.data()}, std::array{output.data()});
    host.processBlock(3);
    host.stopAudio();

    // Only three of four frames were processed. The fourth keeps what it held: 0 in the box's own
    // output, -1 in the array lent through connect.
    EXPECT_THAT(early.output(0).first(4), ElementsAre(2, 2, 2, 0));
    EXPECT_THAT(output, ElementsAre(3, 6, 9, -1));
    // Three frames at 1000 Hz last 3 ms.
    EXPECT_EQ(host.now(), 3);
    for (Box* box : {&early, &late}) {
        // The late box missed startAudio itself but must get the same messages in the same order.
        EXPECT_THAT(box->takeSent(), ElementsAre(reported("rate", 1000), reported("vector", 4),
                                                 reported("dspstate", 1), reported("dspstate", 0)));
    }
}

TEST(SignalChain, FlushesDenormalsInTheAudioRoleAlone) {
    Host host;
    Box box = makeGain(host, {"@gain", 0.5});
    host.startAudio();
    // The smallest normal number, so half of it is denormal. It is volatile so that the division
    // below happens at run time, under the floating-point mode then in force.
    const volatile double smallest = std::numeric_limits<double>::min();
    box.input(0)[0] = smallest;
    host.processBlock(1);
    EXPECT_EQ(box.output(0)[0], 0);
    // The same halving outside the audio role must keep its denormal result, which shows that the
    // mode did not leak into this thread.
    EXPECT_GT(smallest / 2, 0);
}

TEST(SignalChain, OffersPerformOnlyCallsThatNeitherLockNorAllocate) {
    if (!RealtimeProbe::isAvailable()) GTEST_SKIP() << RealtimeProbe::kUnavailable;
    Host host;
    // Whatever may allocate is made out here, before the probe starts to count.
    const Box box = makeGain(host);
    const SampleBuffer samples("samples", {{1, 2}});
    const Owned<buffer_ref> reference(buffer_ref_new(nullptr, gensym("samples")));
    Callback nothing{[] {}};
    const auto timer = nothing.clock();
    const QueueElement element = nothing.queueElement();
    const Atoms atoms{1, 2, 3, 4};
    float lent[2] = {};

    host.onAudio([&] {
        const RealtimeProbe probe;
        itm_getticks(currentTransport());
        clock_fdelay(timer.get(), gettime_forobject(box.object()) + sys_getsr());
        qelem_set(element.get());
        defer(box.object(), Callback::runDeferred, nothing.selector(), 4, atoms.data());
        schedulef(box.object(), Callback::runDeferred, 1, nothing.selector(), 4, atoms.data());
        object_attr_setfloat(box.object(), gensym("gain"), 2);
        buffer* found = buffer_ref_getobject(reference.get());
        buffer_locksamples(found);
        call_method(found, gensym("set_external_sampleptr"), lent, 2, 1, 0);
        buffer_unlocksamples(found);
        buffer_setdirty(found);
        EXPECT_EQ(probe.violations(), test_support::RealtimeViolations{});
    });
    host.advance(2);  // while the box is there to take its calls
}

/// Plays from a buffer as a sampler does. Every sample of a buffer holds the buffer's frame count.
class BufferReader {
public:
    // Frame count and samples are read under one lock and must belong together: a buffer of 300
    // frames has to hold 300.0 throughout. When the name has no buffer the lock yields null, and
    // there is nothing to unlock.
    void read() {
        const double now = gettime_forobject(nullptr);
        EXPECT_GE(now, lastTime_);
        lastTime_ = now;
        buffer* found = buffer_ref_getobject(reference_.get());
        const float* samples = buffer_locksamples(found);
        if (!samples) return;
        const long frames = buffer_getframecount(found);
        EXPECT_EQ(std::count(samples, samples + frames, static_cast<float>(frames)), frames);
        buffer_unlocksamples(found);
        ++reads;
    }

    void follow(const char* name) { buffer_ref_set(reference_.get(), gensym(name)); }

    // Atomic because the main loop polls it while the audio side counts.
    std::atomic<long> reads = 0;

private:
    Owned<buffer_ref> reference_{buffer_ref_new(nullptr, gensym("a"))};
    double lastTime_ = 0;
};

TEST(ThreadedHost, PlaysOnWhileEverythingChanges) {
    Host host(kThreaded);
    BufferReader reader;
    Callback nothing{[] {}};
    const BlockHooks hooks{.before = [&](const Signals&) { reader.read(); }};
    // Declared after reader and hooks, so the boxes are destroyed first and no hook reaches a
    // reader that is gone.
    std::array<std::optional<Box>, 4> boxes;
    std::array<std::optional<SampleBuffer>, 2> buffers;
    const char* const names[] = {"a", "b"};
    // The fixed seed repeats the same choices on every run; only the timing between threads
    // differs.
    std::minstd_rand random(1);
    const auto below = [&](size_t limit) { return static_cast<long>(random() % limit); };

    host.startAudio();
    // Goes on past 2000 steps if need be, so that the test can't pass without at least 100 real
    // reads.
    for (int step = 0; step < 2000 || reader.reads < 100; ++step) {
        std::optional<Box>& box = boxes[below(boxes.size())];
        const long slot = below(2);
        const long frames = 1 + below(500);
        switch (below(10)) {
            case 0: box.reset(); break;
            case 1: box = makeGain(host, {}, hooks); break;
            case 2: buffers[slot].reset(); break;
            case 3:
                // An optional destroys its old value before it builds the new one, so the name is
                // briefly without a buffer while audio plays.
                buffers[slot].emplace(names[slot], Sound{std::vector(frames, static_cast<float>(frames))});
                break;
            case 4: reader.follow(names[slot]); break;
            // With 1 to 500 frames this gives rates from 8100 to 58000 and block sizes from 1 to
            // 32.
            case 5: host.startAudio({8000.0 + 100 * frames, 1 + frames / 16}); break;
            case 6: setTransportState({.running = slot, .beats = 1.0 * frames}); break;
            case 7: schedulef(nullptr, Callback::runDeferred, 0, nothing.selector(), 0, nullptr); break;
            case 8:
                if (box) host.onScheduler([&] { object_attr_touch(box->object(), gensym("gain")); });
                break;
            default: host.advance(1);
        }
    }
}

}  // namespace
}  // namespace standin
