#pragma once

#include <mutex>
#include <optional>

#include "block_runner.h"
#include "host_binding.h"
#include "host_mutex.h"

/// Knows whether the host's audio runs for a box. While it does not, plays idle blocks on the scheduler
/// thread, so that messages, parameter changes and presets are still applied and answered.
///
/// The audio thread never comes here. Switching on waits for an idle block in progress, and the host does so
/// before its first audio block, so the two kinds of block do not compete for the engine.
class AudioState {
public:
    /// [main] Off, and without idle blocks until told.
    AudioState(quon::object_base& owner, BlockRunner& runner);

    /// [main] Asks the host, a little later, whether audio runs.
    void checkSoon() { mDSPStateCheck->delay(0); }

    /// [main] The host is about to send blocks of that format.
    void prepareForAudio(BlockFormat format);

    /// [main]
    void setRunning(bool running);

    /// [main] [scheduler] A lock that keeps audio from being switched on; not owned when it is on already.
    std::unique_lock<HostMutex> lockWhileOff();

    /// [main] For teardown: returns when no tick runs, and none will.
    void stopTimers();

private:
    void idleTick();

    const quon::object_base& mOwner;
    BlockRunner& mRunner;

    HostMutex mMutex;  ///< Guards the three below, and makes preparation one thread's at a time.
    bool mDSPRunning = false;
    bool mStopped = false;
    BlockFormat mAudioFormat;

    std::optional<quon::timer<quon::timer_options::on_main>> mDSPStateCheck;
    std::optional<quon::timer<>> mIdleTimer;
};
