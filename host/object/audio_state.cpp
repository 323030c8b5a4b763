#include "audio_state.h"

namespace {

/// While the host has yet to make its rate or its block size, idle ticks look for them as often as blocks of
/// a usual setting would come, 64 frames at 44100 Hz: soon enough to go on within a block of the setting,
/// and seldom enough to leave the scheduler thread to its other work.
constexpr BlockFormat kWhileUnmade{44100, 64};

}  // namespace

AudioState::AudioState(quon::object_base& owner, BlockRunner& runner) : mOwner(owner), mRunner(runner) {
    const auto check = [this] { setRunning(velm::sys_getdspobjdspstate(mOwner.host_object()) != 0); };
    mDSPStateCheck.emplace(owner, asHandler(check));
    mIdleTimer.emplace(owner, asHandler([this] { idleTick(); }));
}

void AudioState::prepareForAudio(BlockFormat format) {
    const std::lock_guard lock(mMutex);
    mAudioFormat = format;
    setRunning(true);
}

void AudioState::setRunning(bool running) {
    const std::lock_guard lock(mMutex);
    mDSPRunning = running;
    if (running) {
        mRunner.prepare(mAudioFormat);  // idle blocks may have prepared for another
    } else {
        mIdleTimer->delay(0);
    }
}

std::unique_lock<HostMutex> AudioState::lockWhileOff() {
    std::unique_lock lock(mMutex);
    if (mDSPRunning) lock.unlock();
    return lock;
}

void AudioState::stopTimers() {
    {
        const std::lock_guard lock(mMutex);
        mStopped = true;
    }
    // Freeing a timer waits for its tick, which may be waiting for the mutex.
    mDSPStateCheck.reset();
    mIdleTimer.reset();
}

void AudioState::idleTick() {
    const std::lock_guard lock(mMutex);
    if (mDSPRunning || mStopped) return;

    // A block of the last setting would play at the wrong pace, or run the patcher's time fast.
    const BlockFormat format{velm::sys_getsr(), velm::sys_getblksize()};
    if (!format.isMade()) return mIdleTimer->delay(kWhileUnmade.blockLength());

    mRunner.prepare(format);
    mRunner.playIdleBlock();
    mIdleTimer->delay(format.blockLength());
}
