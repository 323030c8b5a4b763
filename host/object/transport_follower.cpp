#include "transport_follower.h"

#include <optional>

namespace {

/// Between two looks at whether the uses of a transport that was let go of have ended. A use takes a few
/// calls' time, so the first look after one pause nearly always finds none.
constexpr long kPauseMilliseconds = 1;

}  // namespace

/// Counts itself before it looks at the transport, and the thread that lets go of the transport looks at the
/// count after that. So either the use finds no transport, or it is counted until it ends. Uses that begin
/// later find no transport and end at once, so the wait lasts for the uses under way when it began: one
/// block's reading at most.
class Sync::Use {
public:
    explicit Use(const Sync& sync) : mUses(sync.mUses) {
        ++mUses;
        mTransport = sync.mTransport;
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() { --mUses; }

    velm::itm* transport() const { return mTransport; }

private:
    std::atomic<int>& mUses;
    velm::itm* mTransport = nullptr;
};

void Sync::attach() {
    detach();
    velm::itm* found = velm::itm_getfromarg(mOwner.host_object(), mTransportName);
    if (!found) return;
    velm::object_attach_byptr_register(mOwner.host_object(), found, quon::k_sym_nobox);
    velm::itm_reference(found);
    mTransport = found;
}

void Sync::detach() {
    velm::itm* followed = mTransport.exchange(nullptr);
    if (!followed) return;
    // Once detached the box would not hear the transport's end, which may come at any time after.
    awaitUses();
    velm::object_detach_byptr(mOwner.host_object(), followed);
    velm::itm_dereference(followed);
}

void Sync::notify(quon::symbol message, void* sender) {
    // A transport that goes away ends its attachments and references itself, and is freed when this returns.
    auto* leaving = static_cast<velm::itm*>(sender);
    if (message == mFreeSymbol && mTransport.compare_exchange_strong(leaving, nullptr)) awaitUses();
}

void Sync::awaitUses() const {
    while (mUses > 0) velm::systhread_sleep(kPauseMilliseconds);
}

Sync::Reading Sync::read(const velm::itm* transport) {
    Reading reading{.tempo = velm::itm_gettempo(transport),
                    .state = velm::itm_getstate(transport),
                    .beatTime = velm::itm_getticks(transport) / velm::ticks_per_beat,
                    .numerator = kNoReading,
                    .denominator = kNoReading};
    velm::itm_gettimesignature(transport, &reading.numerator, &reading.denominator);
    return reading;
}

void Sync::updateTime(KIVO::Milliseconds time, KIVO::CoreObject& core) {
    // The transport is used for the reading alone.
    std::optional<Reading> reading;
    if (const Use use(*this); use.transport()) reading = read(use.transport());
    if (!reading) return;
    const auto [tempo, state, beatTime, numerator, denominator] = *reading;

    if (isNews(tempo, mSent.lastTempo)) {
        mSent.lastTempo = tempo;
        core.scheduleEventBetweenBlocks(KIVO::TempoEvent{time, tempo});
    }
    if (isNews(state, mSent.lastState)) {
        mSent.lastState = state;
        const auto playState = state != 0 ? KIVO::TransportState::Running : KIVO::TransportState::Stopped;
        core.scheduleEventBetweenBlocks(KIVO::TransportEvent{time, playState});
    }
    if (isNews(beatTime, mSent.lastBeatTime)) {
        mSent.lastBeatTime = beatTime;
        core.scheduleEventBetweenBlocks(KIVO::BeatTimeEvent{time, beatTime});
    }
    if (isNews(numerator, mSent.lastNumerator) || isNews(denominator, mSent.lastDenominator)) {
        mSent.lastNumerator = numerator;
        mSent.lastDenominator = denominator;
        core.scheduleEventBetweenBlocks(KIVO::TimeSignatureEvent{time, static_cast<int32_t>(numerator),
                                                                 static_cast<int32_t>(denominator)});
    }
}

void Sync::send(const KIVO::TransportEvent& event) const {
    const auto change = event.state == KIVO::TransportState::Stopped ? velm::itm_pause : velm::itm_resume;
    if (const Use use(*this); use.transport()) change(use.transport());
}

void Sync::send(const KIVO::TempoEvent& event) const {
    if (const Use use(*this); use.transport()) {
        velm::object_attr_setfloat(use.transport(), mTempoSymbol, event.tempo);
    }
}

void Sync::send(const KIVO::BeatTimeEvent& event) const {
    if (const Use use(*this); velm::itm* followed = use.transport()) {
        velm::itm_seek(followed, velm::itm_getticks(followed), event.position * velm::ticks_per_beat, 0);
    }
}

void Sync::send(const KIVO::TimeSignatureEvent& event) const {
    if (const Use use(*this); use.transport()) {
        velm::itm_settimesignature(use.transport(), event.numerator, event.denominator, 0);
    }
}
