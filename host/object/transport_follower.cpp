#include "transport_follower.h"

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
    velm::object_detach_byptr(mOwner.host_object(), followed);
    velm::itm_dereference(followed);
}

void Sync::notify(quon::symbol message, void* sender) {
    // A transport that goes away ends its attachments and references itself.
    auto* leaving = static_cast<velm::itm*>(sender);
    if (message == mFreeSymbol) mTransport.compare_exchange_strong(leaving, nullptr);
}

void Sync::updateTime(KIVO::Milliseconds time, KIVO::CoreObject& core) {
    const velm::itm* followed = mTransport;
    if (!followed) return;

    const double tempo = velm::itm_gettempo(followed);
    const long state = velm::itm_getstate(followed);
    const double beatTime = velm::itm_getticks(followed) / velm::ticks_per_beat;
    long numerator = kNoReading, denominator = kNoReading;
    velm::itm_gettimesignature(followed, &numerator, &denominator);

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
    if (velm::itm* followed = mTransport) change(followed);
}

void Sync::send(const KIVO::TempoEvent& event) const {
    if (velm::itm* followed = mTransport) velm::object_attr_setfloat(followed, mTempoSymbol, event.tempo);
}

void Sync::send(const KIVO::BeatTimeEvent& event) const {
    if (velm::itm* followed = mTransport) {
        velm::itm_seek(followed, velm::itm_getticks(followed), event.position * velm::ticks_per_beat, 0);
    }
}

void Sync::send(const KIVO::TimeSignatureEvent& event) const {
    if (velm::itm* followed = mTransport) {
        velm::itm_settimesignature(followed, event.numerator, event.denominator, 0);
    }
}
