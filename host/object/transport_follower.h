#pragma once

#include <atomic>

#include "KIVO.h"
#include "host_binding.h"

/// Follows the host's transport: turns each change into an event for the patcher, and carries the patcher's
/// own transport events back. While it is detached it does neither.
///
/// The host may free a transport as soon as it has told its clients "free", however many references they
/// hold. So whatever lets go of the transport returns only once nobody reads it any more; a reader takes a
/// few calls' time, and the audio thread never waits for the other side.
class Sync {
public:
    explicit Sync(const quon::object_base& follower) : mOwner(follower) {}
    Sync(const Sync&) = delete;
    Sync& operator=(const Sync&) = delete;
    ~Sync() { detach(); }

    /// [main] Follows the box's transport, in place of any earlier one. Blocks may be running.
    void attach();

    /// [main] Lets go of the transport when that announces its end, and returns once no block reads it.
    void notify(quon::symbol message, void* sender);

    /// [audio] Schedules an event at `time` for each value that changed since the last call, before a block.
    void updateTime(KIVO::Milliseconds time, KIVO::CoreObject& core);

    /// [audio] Makes the next update send every value.
    void forgetValues() { mSent = {}; }

    /// [any] Each moves the host's transport.
    void send(const KIVO::TransportEvent& event) const;
    void send(const KIVO::TempoEvent& event) const;
    void send(const KIVO::BeatTimeEvent& event) const;
    void send(const KIVO::TimeSignatureEvent& event) const;

private:
    /// What the host answers when it has no value. It is never sent.
    static constexpr int kNoReading = -1;

    /// The values as last sent.
    struct Sent {
        double lastTempo = kNoReading;  ///< Beats per minute.
        long lastState = kNoReading;
        double lastBeatTime = kNoReading;
        long lastNumerator = kNoReading;
        long lastDenominator = kNoReading;
    };

    /// What the transport said before a block.
    struct Reading {
        double tempo;
        long state;
        double beatTime;
        long numerator;
        long denominator;
    };

    /// [any] One look at the followed transport, for which letting go of the transport waits. One that
    /// begins after that finds no transport.
    class Use;

    static bool isNews(auto value, auto last) { return value != kNoReading && value != last; }
    static Reading read(const velm::itm* transport);
    void detach();
    /// [main] After the transport has been let go of: returns when no use of it is left.
    void awaitUses() const;

    const quon::object_base& mOwner;
    std::atomic<velm::itm*> mTransport{nullptr};
    mutable std::atomic<int> mUses{0};  ///< Under way, each of which may hold `mTransport` as it was.
    quon::symbol mTransportName;        ///< Empty: the one that the box follows.
    quon::symbol mFreeSymbol{"free"};
    quon::symbol mTempoSymbol{"tempo"};
    Sent mSent;
};
