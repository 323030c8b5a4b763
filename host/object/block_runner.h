#pragma once

#include <atomic>
#include <vector>

#include "guarded_core.h"
#include "host_binding.h"
#include "transport_follower.h"

/// What a patcher is prepared for.
struct BlockFormat {
    double sampleRate = 0;  ///< Hz
    long frames = 0;        ///< The most of one block.

    /// False while the host has not made one of the two settings yet, and gives 0 for it.
    bool isMade() const { return sampleRate > 0 && frames > 0; }
    /// In milliseconds.
    double blockLength() const { return static_cast<double>(frames) * (1000 / sampleRate); }
};

/// Runs the patcher a block at a time, on the host's clock and with its transport.
class BlockRunner {
public:
    /// `signalInputMap` names the inlet that feeds each of the patcher's inputs.
    BlockRunner(const quon::object_base& owner, GuardedCore& core, Sync& sync,
                std::vector<int> signalInputMap);

    /// [main] [scheduler] One thread at a time. Waits for the engine, but only when the format is new.
    void prepare(BlockFormat format);

    /// [audio] Gives silence for a block longer than prepared for, and when another thread keeps the engine.
    void playBlock(const quon::audio_bundle& input, const quon::audio_bundle& output);

    /// [scheduler] A block without signals, so that events are served while audio is off.
    /// It is left out when the engine is busy.
    void playIdleBlock();

    /// [any] How many audio blocks were silent because the engine was busy.
    long silencedBlocks() const { return mSilencedBlocks.load(std::memory_order_relaxed); }

private:
    bool isPreparedFor(long frames) const;
    void process(size_t inputCount, const quon::audio_bundle& output);

    const quon::object_base& mOwner;
    GuardedCore& mCore;
    Sync& mSync;
    std::vector<int> mSignalInputMap;
    std::vector<const double*> mSignalInputs;
    BlockFormat mPrepared;  ///< Written with a pass; read with one, or by the thread that prepares.
    std::atomic<long> mSilencedBlocks{0};
};
