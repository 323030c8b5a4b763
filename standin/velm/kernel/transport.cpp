#include "kernel/transport.h"

#include "kernel/lasting.h"
#include "kernel/notifications.h"
#include "kernel/objects.h"

struct lumo::velm::itm : object {
    std::atomic<double> tempo = standin::TransportState{}.tempo;
    std::atomic<long> running = 0;
    std::atomic<double> ticks = 0;
    std::atomic<long> numerator = standin::TransportState{}.numerator;
    std::atomic<long> denominator = standin::TransportState{}.denominator;
    std::atomic<long> users = 0;
    itm* predecessor = nullptr;  ///< Kept for good, because a block may still be reading it.
};

namespace standin {
namespace {

constexpr double kMillisecondsPerMinute = 60000;

velm::status getTempo(void* transport, velm::object* /*attribute*/, long* count, velm::atom** atoms) {
    if (!*atoms) *atoms = static_cast<velm::atom*>(velm::sysmem_newptr(sizeof(velm::atom)));
    *count = 1;
    velm::atom_setfloat(*atoms, static_cast<velm::itm*>(transport)->tempo);
    return velm::status_ok;
}

velm::status setTempo(void* transport, velm::object* /*attribute*/, long count, const velm::atom* atoms) {
    if (count < 1) return velm::status_failed;
    static_cast<velm::itm*>(transport)->tempo = velm::atom_getfloat(atoms);
    return velm::status_ok;
}

struct Transports {
    Transports() {
        velm::class_addattr(
            type, velm::attr_offset_new("tempo", velm::gensym("float64"), 0, getTempo, setTempo, 0));
        current = instantiate<velm::itm>(type);
    }

    velm::velmclass* type = defineClass<velm::itm>("transport");
    std::atomic<velm::itm*> current;
};

}  // namespace

velm::itm* currentTransport() {
    return lasting<Transports>().current;
}

TransportState transportState() {
    const velm::itm& transport = *currentTransport();
    return {transport.tempo, transport.running, transport.ticks / velm::ticks_per_beat, transport.numerator,
            transport.denominator};
}

void setTransportState(const TransportState& state) {
    velm::itm& transport = *currentTransport();
    transport.tempo = state.tempo;
    transport.running = state.running;
    transport.ticks = state.beats * velm::ticks_per_beat;
    velm::itm_settimesignature(&transport, state.numerator, state.denominator, 0);
}

long transportUsers() {
    return currentTransport()->users;
}

void replaceTransport() {
    auto& transports = lasting<Transports>();
    auto* successor = instantiate<velm::itm>(transports.type);
    successor->predecessor = transports.current.exchange(successor);
    velm::object_notify(successor->predecessor, velm::gensym("free"), nullptr);
    dropAttachments(successor->predecessor);
}

void advanceTransport(double milliseconds) {
    velm::itm& transport = *currentTransport();
    if (transport.running == 0) return;
    transport.ticks += milliseconds / kMillisecondsPerMinute * transport.tempo * velm::ticks_per_beat;
}

}  // namespace standin

namespace lumo::velm {

itm* itm_getfromarg(void* /*owner*/, symbol* /*name*/) {
    return standin::currentTransport();
}

void itm_reference(itm* transport) {
    ++transport->users;
}

void itm_dereference(itm* transport) {
    --transport->users;
}

double itm_gettempo(const itm* transport) {
    return transport->tempo;
}

long itm_getstate(const itm* transport) {
    return transport->running;
}

double itm_getticks(const itm* transport) {
    return transport->ticks;
}

void itm_gettimesignature(const itm* transport, long* numerator, long* denominator) {
    *numerator = transport->numerator;
    *denominator = transport->denominator;
}

void itm_pause(itm* transport) {
    transport->running = 0;
}

void itm_resume(itm* transport) {
    transport->running = 1;
}

void itm_seek(itm* transport, double /*old_ticks*/, double new_ticks, long /*flags*/) {
    transport->ticks = new_ticks;
}

void itm_settimesignature(itm* transport, long numerator, long denominator, long /*flags*/) {
    transport->numerator = numerator;
    transport->denominator = denominator;
}

}  // namespace lumo::velm
