/*
 * Checks what an audio box is told about the format, which blocks it gets, and what it can do in a
 * block without locking or allocating. `startAudio` announces a format and `processBlock` runs the
 * box's operator on a number of frames. `subtracter` stores what it was given for the test to
 * compare, while `busy` counts its handler calls and the violations that the probe saw.
 */
#include "binding_fixture.h"
#include "realtime_probe.h"

namespace lumo::quon {
namespace {

using VectorOperator = BindingTest;
using test_support::RealtimeProbe;

struct subtracter : object<subtracter>, vector_operator<> {
    void operator()(audio_bundle input, audio_bundle output) override {
        shape = {input.channel_count, output.channel_count, input.frame_count, output.frame_count};
        for (long i = 0; i < output.frame_count; ++i) {
            output.samples[0][i] = input.samples[0][i] - input.samples[1][i];
        }
    }

    inlet<> left{*this, "", "signal"};
    inlet<> right{*this, "", "signal"};
    outlet<> difference{*this, "", "signal"};
    atoms shape;
    std::vector<atoms> set_ups;  ///< What "dspsetup" was given, then what it found stored.
    message<> dspsetup{*this, "dspsetup", [this](const atoms& list, int) {
                           // Puts the announced rate and size beside the stored ones. Equal pairs
                           // show that the new format was stored before this handler ran.
                           set_ups.push_back({list[0], list[1], sample_rate(), vector_size()});
                           return atoms{};
                       }};
};

TEST_F(VectorOperator, LearnsEachNewFormatBeforeItsSetUpAndGetsBlocksAsTheyCome) {
    host.configureAudio({.sampleRate = 22050, .blockSize = 32});
    standin::Box box = make<subtracter>();
    const subtracter& self = inside<subtracter>(box);
    // No audio has started yet, so these values come from the host's settings.
    EXPECT_EQ(self.sample_rate(), 22050);
    EXPECT_EQ(self.vector_size(), 32);
    EXPECT_EQ(box.signalInlets(), 2);
    EXPECT_EQ(static_cast<velm::signal_object*>(box.object())->options, velm::signal_not_in_place);

    host.startAudio({.sampleRate = 48000, .blockSize = 64});
    // The vector size, where one is given, is what the box learns: 512 here, not the block size of
    // 64.
    host.startAudio({.sampleRate = 96000, .blockSize = 64, .vectorSize = 512});
    EXPECT_THAT(self.set_ups,
                ElementsAre(atoms{48000.0, 64, 48000.0, 64}, atoms{96000.0, 512, 96000.0, 512}));

    // Index 16 is the last frame of a block of 17, a length that differs from the announced 512.
    // The result 5 - 2 = 3 shows that the block was computed to its end.
    box.input(0)[16] = 5;
    box.input(1)[16] = 2;
    host.processBlock(17);
    EXPECT_EQ(self.shape, (atoms{2, 1, 17, 17}));
    EXPECT_EQ(box.output(0)[16], 3);
}

/// Does in a block all that the framework promises to do without locking or allocating.
struct busy : object<busy>, vector_operator<> {
    void operator()(audio_bundle, audio_bundle) override {
        const RealtimeProbe probe;
        level = {level.get()[0].as_float() + 1};
        velm::call_method(host_object(), symbol("notify"), nullptr, nullptr, nullptr, nullptr);
        careful(atoms{1, 2});
        tick.delay(0);
        later.set();
        violations += probe.violations().total();
    }

    std::size_t violations = 0;
    int calls = 0;
    // Declared before the members that take it, since they are built in order of declaration.
    handler count = [this](const atoms& list, int) {
        ++calls;
        return list;
    };
    // Copying a name of this length into a std::string would allocate, and the probe would count
    // that.
    attribute<double, threadsafe::any_thread> level{*this, "a name too long for a short string", 0, count};
    direct_message notify{*this, "notify", count};
    message<> careful{*this, "careful", count};
    timer<> tick{*this, count};
    queue later{*this, count};
};

TEST_F(VectorOperator, CanSetNotifyAndDeferInABlockWithoutLockingOrAllocating) {
    if (!RealtimeProbe::isAvailable()) GTEST_SKIP() << RealtimeProbe::kUnavailable;
    const standin::Box box = make<busy>();
    busy& self = inside<busy>(box);
    host.startAudio();
    // Drops any calls from before the first block, so that only those made by the blocks count.
    self.calls = 0;
    for (int i = 0; i < 10; ++i) host.processBlock(64);
    // Each block sets off five calls: attribute, notification, message, timer and queue. The total
    // of 50 also shows that no deferred call was merged with that of the next block.
    EXPECT_EQ(self.calls, 5 * 10);
    EXPECT_EQ(self.violations, 0);
}

}  // namespace
}  // namespace lumo::quon
