#include "block_runner.h"

#include <chrono>
#include <utility>

namespace {

/// Several times what a trigger run or a preset read takes, and yet a fraction of a usual audio buffer.
constexpr std::chrono::microseconds kAudioPatience{500};

}  // namespace

BlockRunner::BlockRunner(const quon::object_base& owner, GuardedCore& core, Sync& sync,
                         std::vector<int> signalInputMap)
    : owner_(owner),
      core_(core),
      sync_(sync),
      mSignalInputMap(std::move(signalInputMap)),
      mSignalInputs(mSignalInputMap.size()) {}

void BlockRunner::prepare(BlockFormat format) {
    if (!(format.sampleRate > 0) || format.frames <= 0) return;
    if (format.sampleRate == prepared_.sampleRate && format.frames == prepared_.frames) return;

    const EngineGate::Pass pass = core_.gate.enter();
    prepared_ = {};  // and so silent, should the patcher throw half-way
    if (core_.mCoreObject.prepareToProcess(format.sampleRate, format.frames, false)) prepared_ = format;
}

void BlockRunner::playBlock(const quon::audio_bundle& input, const quon::audio_bundle& output) {
    const EngineGate::Pass pass = core_.gate.tryEnterFor(kAudioPatience);
    if (pass && isPreparedFor(output.frame_count)) {
        for (size_t i = 0; i < mSignalInputs.size(); ++i) {
            mSignalInputs[i] = input.samples[mSignalInputMap[i]];
        }
        return process(mSignalInputs.size(), output);
    }
    if (!pass) silencedBlocks_.fetch_add(1, std::memory_order_relaxed);
    KIVO::clearSignals(output.samples, 0, output.channel_count, output.frame_count);
}

void BlockRunner::playIdleBlock() {
    const EngineGate::Pass pass = core_.gate.tryEnter();
    if (pass && isPreparedFor(1)) process(0, {nullptr, 0, prepared_.frames});
}

bool BlockRunner::isPreparedFor(long frames) const {
    return frames > 0 && frames <= prepared_.frames;
}

void BlockRunner::process(size_t inputCount, const quon::audio_bundle& output) {
    KIVO::CoreObject& core = core_.mCoreObject;
    const KIVO::ScopedValue inProcess(core_.mInProcess, true);
    const KIVO::Milliseconds now = velm::gettime_forobject(owner_.host_object());
    core.setCurrentTime(now);
    sync_.updateTime(now, core);
    core.process(mSignalInputs.data(), inputCount, output.samples, output.channel_count, output.frame_count);
}
