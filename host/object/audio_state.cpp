#include "audio_state.h"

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

    const BlockFormat format{velm::sys_getsr(), velm::sys_getblksize()};
    mRunner.prepare(format);
    mRunner.playIdleBlock();
    mIdleTimer->delay(static_cast<double>(format.frames) * (1000 / format.sampleRate));
}
