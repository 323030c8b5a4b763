/*
 * Checks the path of audio between the box and its patcher: the routing of signals, the prepared
 * rate and size, silence where a block can't be played, and the idle blocks that run the patcher
 * while audio is off. Much of the evidence is `patcher->blockLengths`, which gains an entry for
 * each block that reaches the patcher. Tests that compare it start from a new box or empty it
 * first.
 */
#include "box_fixture.h"

namespace {

using AudioPathTest = BoxTest;
using testing::Each;

std::vector<double> firstFrames(std::span<double> signal, size_t count) {
    return {signal.begin(), signal.begin() + static_cast<long>(count)};
}

TEST_F(AudioPathTest, InputsComeFromTheSignalInletsAlone) {
    startAndSettle();
    // Inlet n carries 10 * n in its first frame. Only inlets 1 and 2 are signals, so the outputs
    // get 10 and 20; the values of the message and MIDI inlets must not shift the channels.
    for (size_t inlet = 0; inlet < 5; ++inlet) box->input(inlet)[0] = 10.0 * static_cast<double>(inlet);
    playBlock();
    EXPECT_EQ(box->output(0)[0], 10);
    EXPECT_EQ(box->output(1)[0], 20);
}

TEST_F(AudioPathTest, PreparesForTheLargerSizeAndSilencesALongerBlock) {
    box->set("p0", {1});
    // The patcher is prepared for the larger of the two sizes: 128 out of 128 and 32, then 256 out
    // of 64 and 256.
    host.startAudio({.sampleRate = 44100, .blockSize = 128, .vectorSize = 32});
    EXPECT_EQ(patcher->getMaxBlockSize(), 128U);
    host.startAudio({.sampleRate = 96000, .blockSize = 64, .vectorSize = 256});
    EXPECT_EQ(patcher->getMaxBlockSize(), 256U);
    EXPECT_EQ(patcher->getSampleRate(), 96000);

    host.processBlock(256);
    EXPECT_THAT(firstFrames(box->output(1), 256), Each(1));
    // One frame more than was prepared: the output is cleared and the patcher is not run, so
    // `blockLengths` keeps its single entry.
    host.processBlock(257);
    EXPECT_THAT(firstFrames(box->output(1), 257), Each(0));
    EXPECT_THAT(patcher->blockLengths, ElementsAre(256));
}

TEST_F(AudioPathTest, ABlockBeforeThePreparationIsSilent) {
    box->set("p0", {1});
    host.onScheduler([&] { host.startAudio(); });  // so "dspsetup" waits for the main thread
    // A leftover value shows that the box writes silence instead of leaving the buffer as it is.
    box->output(0)[0] = 9;
    host.processBlock(64);
    EXPECT_EQ(box->output(0)[0], 0);
    // The main thread had its turn after the first block, so the patcher is now prepared and p0
    // can be heard.
    host.processBlock(64);
    EXPECT_EQ(box->output(0)[0], 1);
}

TEST_F(AudioPathTest, IdleBlocksOfTheHostsSizeRunOnlyWhileAudioIsOff) {
    host.configureAudio({.sampleRate = 8000, .blockSize = 16});
    box->set("p0", {2});
    // A block of 16 frames at 8000 Hz lasts 2 ms, so 5 ms hold the blocks at 0, 2 and 4 ms.
    host.advance(5);
    EXPECT_THAT(std::exchange(patcher->blockLengths, {}), ElementsAre(16, 16, 16));
    EXPECT_EQ(patcher->values[0], 2);

    host.startAudio({.sampleRate = 8000, .blockSize = 16, .vectorSize = 40});
    // A block of 40 frames lasts 5 ms, so two fit in 10 ms. An entry of 16 would mean that idle
    // blocks still run beside the audio.
    host.advance(10);
    EXPECT_THAT(std::exchange(patcher->blockLengths, {}), ElementsAre(40, 40));

    host.stopAudio();
    host.runPending();
    EXPECT_THAT(patcher->blockLengths, ElementsAre(16));
}

/// A rate or a size of 0 is a setting that the host has not made yet. Idle blocks pause while it is 0, and
/// keep their pace before and after: blocks of 16 frames at 8000 Hz, one every 2 ms.
TEST_F(AudioPathTest, IdleBlocksPauseWhileTheHostHasNoRateOrSizeAndComeBackAfter) {
    const standin::AudioSettings made{.sampleRate = 8000, .blockSize = 16};
    const struct {
        const char* name;
        standin::AudioSettings unmade;
    } cases[] = {
        {"no rate", {.sampleRate = 0, .blockSize = 16}},
        {"no size", {.sampleRate = 8000, .blockSize = 0}},
    };
    for (const auto& each : cases) {
        makeBox();
        const auto idleBlocksIn = [&](double milliseconds) {
            patcher->blockLengths.clear();
            host.advance(milliseconds);
            // `Each` also accepts an empty list, so this holds during the pause, too.
            EXPECT_THAT(patcher->blockLengths, Each(16)) << each.name;
            return patcher->blockLengths.size();
        };
        host.configureAudio(made);
        host.advance(10);
        EXPECT_EQ(idleBlocksIn(100), 50U) << each.name << ", before";
        host.configureAudio(each.unmade);
        EXPECT_EQ(idleBlocksIn(100), 0U) << each.name << ", while 0";
        host.configureAudio(made);
        // The pause can shift where the blocks fall in the 100 ms, so the count may differ by one.
        EXPECT_NEAR(idleBlocksIn(100), 50, 1) << each.name << ", after";
    }
}

TEST_F(AudioPathTest, AudioStateSentFromAnotherThreadEndsAtItsLatestValue) {
    host.configureAudio({.sampleRate = 8000, .blockSize = 16});
    host.runPending();
    host.onScheduler([&] {
        // The last value is 0, so idle blocks have to go on. A box that ended at an earlier 1
        // would stop them.
        for (const long on : {1, 0, 1, 0}) velm::call_method(box->object(), velm::gensym("dspstate"), on);
    });
    host.runPending();
    patcher->blockLengths.clear();
    host.advance(5);  // one block every 2 ms
    EXPECT_THAT(patcher->blockLengths, ElementsAre(16, 16)) << "the box believes that audio is on";
}

TEST_F(AudioPathTest, AudioThatResumesAfterIdleBlocksGetsItsOwnSizeBack) {
    host.startAudio({.blockSize = 16, .vectorSize = 40});
    host.runPending();
    velm::call_method(box->object(), velm::gensym("dspstate"), 0);
    host.runPending();
    // No new "dspsetup" comes with this, so the box itself has to return from the idle size of 16
    // to 40. Otherwise the next block would count as too long.
    velm::call_method(box->object(), velm::gensym("dspstate"), 1);
    host.processBlock(40);
    EXPECT_THAT(patcher->blockLengths, ElementsAre(16, 40));
}

}  // namespace
