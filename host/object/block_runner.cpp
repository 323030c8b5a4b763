/*
 * Keeps the patcher prepared for one block format and runs it for audio and idle blocks, holding a
 * pass from the engine's gate meanwhile. Preparing waits for that pass, an audio block waits 500
 * microseconds at most, and an idle block does not wait. Both kinds of block end in `process`,
 * which sets the time and the transport before the patcher runs.
 */
#include "block_runner.h"

#include <chrono>
#include <utility>

namespace {

/// Several times what a trigger run or a preset read takes, and yet a fraction of a usual audio buffer.
constexpr std::chrono::microseconds kAudioPatience{500};

}  // namespace

BlockRunner::BlockRunner(const quon::object_base& owner, GuardedCore& core, Sync& sync,
                         std::vector<int> signalInputMap)
    : mOwner(owner),
      mCore(core),
      mSync(sync),
      mSignalInputMap(std::move(signalInputMap)),
      mSignalInputs(mSignalInputMap.size()) {}

void BlockRunner::prepare(BlockFormat format) {
    if (!format.isMade()) return;
    if (format.sampleRate == mPrepared.sampleRate && format.frames == mPrepared.frames) return;

    const EngineGate::Pass pass = mCore.mGate.enter();
    mPrepared = {};  // and so silent, should the patcher throw half-way
    // On refusal the format stays empty, so blocks are silent and a later call with the same
    // format tries again.
    if (mCore.mCoreObject.prepareToProcess(format.sampleRate, format.frames, false)) mPrepared = format;
}

void BlockRunner::playBlock(const quon::audio_bundle& input, const quon::audio_bundle& output) {
    const EngineGate::Pass pass = mCore.mGate.tryEnterFor(kAudioPatience);
    if (pass && isPreparedFor(output.frame_count)) {
        for (size_t i = 0; i < mSignalInputs.size(); ++i) {
            // Only pointers are set: a map of {1, 0} swaps two inlets. Each entry must be below
            // the input's channel count.
            mSignalInputs[i] = input.samples[mSignalInputMap[i]];
        }
        return process(mSignalInputs.size(), output);
    }
    if (!pass) mSilencedBlocks.fetch_add(1, std::memory_order_relaxed);
    KIVO::clearSignals(output.samples, 0, output.channel_count, output.frame_count);
}

void BlockRunner::playIdleBlock() {
    const EngineGate::Pass pass = mCore.mGate.tryEnter();
    // The block has the prepared length, so asking for 1 frame only tests that a preparation
    // succeeded. An input count of 0 leaves out pointers kept from the last audio block.
    if (pass && isPreparedFor(1)) process(0, {nullptr, 0, mPrepared.frames});
}

bool BlockRunner::isPreparedFor(long frames) const {
    return frames > 0 && frames <= mPrepared.frames;
}

void BlockRunner::process(size_t inputCount, const quon::audio_bundle& output) {
    KIVO::CoreObject& core = mCore.mCoreObject;
    const KIVO::ScopedValue inProcess(mCore.mInProcess, true);
    const KIVO::Milliseconds now = velm::gettime_forobject(mOwner.host_object());
    core.setCurrentTime(now);
    mSync.updateTime(now, core);
    core.process(mSignalInputs.data(), inputCount, output.samples, output.channel_count, output.frame_count);
}
