#include "transport_follower.h"

void Sync::attach() {
    detach();
    velm::itm* found = velm::itm_getfromarg(owner.host_object(), transportName);
    if (!found) return;
    velm::object_attach_byptr_register(owner.host_object(), found, quon::k_sym_nobox);
    velm::itm_reference(found);
    transport = found;
}

void Sync::detach() {
    velm::itm* followed = transport.exchange(nullptr);
    if (!followed) return;
    velm::object_detach_byptr(owner.host_object(), followed);
    velm::itm_dereference(followed);
}

void Sync::notify(quon::symbol message, void* sender) {
    // A transport that goes away ends its attachments and references itself.
    auto* leaving = static_cast<velm::itm*>(sender);
    if (message == freeSymbol) transport.compare_exchange_strong(leaving, nullptr);
}

Sync::Reading Sync::read(const velm::itm* source) {
    Reading now{velm::itm_gettempo(source), velm::itm_getstate(source),
                velm::itm_getticks(source) / velm::ticks_per_beat};
    velm::itm_gettimesignature(source, &now.numerator, &now.denominator);
    return now;
}

void Sync::updateTime(KIVO::Milliseconds time, KIVO::CoreObject& core) {
    const velm::itm* followed = transport;
    if (!followed) return;
    const Reading now = read(followed);

    if (isNews(now.tempo, last_.tempo)) {
        last_.tempo = now.tempo;
        core.scheduleEvent(KIVO::TempoEvent{time, now.tempo});
    }
    if (isNews(now.state, last_.state)) {
        last_.state = now.state;
        const auto state = now.state != 0 ? KIVO::TransportState::Running : KIVO::TransportState::Stopped;
        core.scheduleEvent(KIVO::TransportEvent{time, state});
    }
    if (isNews(now.beatTime, last_.beatTime)) {
        last_.beatTime = now.beatTime;
        core.scheduleEvent(KIVO::BeatTimeEvent{time, now.beatTime});
    }
    if (isNews(now.numerator, last_.numerator) || isNews(now.denominator, last_.denominator)) {
        last_.numerator = now.numerator;
        last_.denominator = now.denominator;
        core.scheduleEvent(KIVO::TimeSignatureEvent{time, static_cast<int32_t>(now.numerator),
                                                    static_cast<int32_t>(now.denominator)});
    }
}

void Sync::send(const KIVO::TransportEvent& event) const {
    const auto change = event.state == KIVO::TransportState::Stopped ? velm::itm_pause : velm::itm_resume;
    if (velm::itm* followed = transport) change(followed);
}

void Sync::send(const KIVO::TempoEvent& event) const {
    if (velm::itm* followed = transport) velm::object_attr_setfloat(followed, tempoSymbol, event.tempo);
}

void Sync::send(const KIVO::BeatTimeEvent& event) const {
    if (velm::itm* followed = transport) {
        velm::itm_seek(followed, velm::itm_getticks(followed), event.position * velm::ticks_per_beat, 0);
    }
}

void Sync::send(const KIVO::TimeSignatureEvent& event) const {
    if (velm::itm* followed = transport) {
        velm::itm_settimesignature(followed, event.numerator, event.denominator, 0);
    }
}
