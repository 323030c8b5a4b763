/*
 * Keeps the position, tempo, run state and time signature of the current transport in atomics, so
 * that a reader on another thread can load a value without a lock. The host's functions go through
 * `withCurrent`, which holds a mutex for as long as they use the object, while the `itm_` getters
 * and setters work without it on the pointer they are given. `replaceTransport` swaps the current
 * pointer under the same mutex. The position is stored in ticks and converted to and from beats in
 * `transportState` and `setTransportState`.
 */
#include "kernel/transport.h"

#include <mutex>

#include "kernel/lasting.h"
#include "kernel/objects.h"

struct lumo::velm::itm : object {
    std::atomic<double> tempo = standin::TransportState{}.tempo;
    std::atomic<long> running = 0;
    std::atomic<double> ticks = 0;
    std::atomic<long> numerator = standin::TransportState{}.numerator;
    std::atomic<long> denominator = standin::TransportState{}.denominator;
    std::atomic<long> users = 0;
};

namespace standin {
namespace {

constexpr double kMillisecondsPerMinute = 60000;

velm::status getTempo(void* transport, velm::object* /*attribute*/, long* count, velm::atom** atoms) {
    // Allocates only when the caller brought no atom; one that is already there is overwritten in
    // place.
    if (!*atoms) *atoms = static_cast<velm::atom*>(velm::sysmem_newptr(sizeof(velm::atom)));
    *count = 1;
    velm::atom_setfloat(*atoms, static_cast<velm::itm*>(transport)->tempo);
    return velm::status_ok;
}

velm::status setTempo(void* transport, velm::object* /*attribute*/, long count, const velm::atom* atoms) {
    // An empty list leaves the tempo as it was; of a longer one only the first atom counts.
    if (count < 1) return velm::status_failed;
    static_cast<velm::itm*>(transport)->tempo = velm::atom_getfloat(atoms);
    return velm::status_ok;
}

struct Transports {
    Transports() {
        // Member initialisers run before this body, so `type` is already defined, and the first
        // transport is made once its class has the attribute.
        velm::class_addattr(
            type, velm::attr_offset_new("tempo", velm::gensym("float64"), 0, getTempo, setTempo, 0));
        current = instantiate<velm::itm>(type);
    }

    velm::velmclass* type = defineClass<velm::itm>("transport");
    /// Held by the host's own uses of the current transport, so that a replacement cannot free it under them.
    std::mutex mutex;
    std::atomic<velm::itm*> current;
    std::atomic<const TransportReadListener*> readListener = nullptr;
};

/// Runs a change on the current transport, which stays while it runs.
template <typename Change>
auto withCurrent(Change change) {
    auto& transports = lasting<Transports>();
    // Held until `change` has returned. The mutex is not recursive, so `change` must not call
    // `withCurrent` or `replaceTransport`.
    const std::lock_guard lock(transports.mutex);
    return change(*transports.current.load());
}

/// [any] Before a plug-in reads one of the transport's values.
void reading(const velm::itm* transport) {
    // Loaded once into a local, so that a listener set to null by another thread between the test
    // and the call does no harm.
    if (const TransportReadListener* listener = lasting<Transports>().readListener) (*listener)(transport);
}

}  // namespace

velm::itm* currentTransport() {
    return lasting<Transports>().current;
}

TransportState transportState() {
    return withCurrent([](const velm::itm& transport) {
        return TransportState{transport.tempo, transport.running, transport.ticks / velm::ticks_per_beat,
                              transport.numerator, transport.denominator};
    });
}

void setTransportState(const TransportState& state) {
    withCurrent([&state](velm::itm& transport) {
        transport.tempo = state.tempo;
        transport.running = state.running;
        transport.ticks = state.beats * velm::ticks_per_beat;
        velm::itm_settimesignature(&transport, state.numerator, state.denominator, 0);
    });
}

long transportUsers() {
    return withCurrent([](const velm::itm& transport) { return transport.users.load(); });
}

void replaceTransport() {
    auto& transports = lasting<Transports>();
    auto* successor = instantiate<velm::itm>(transports.type);
    velm::itm* replaced = nullptr;
    {
        // Waits for a `withCurrent` that is under way; later ones find the successor. The old
        // transport is freed after the lock is released, because a client that hears "free" and
        // calls back into `withCurrent` would otherwise deadlock.
        const std::lock_guard lock(transports.mutex);
        replaced = transports.current.exchange(successor);
    }
    // As Velm may: the clients hear "free", and the references that plug-ins hold keep nothing.
    velm::object_free(replaced);
}

void advanceTransport(double milliseconds) {
    withCurrent([milliseconds](velm::itm& transport) {
        if (transport.running == 0) return;
        // At a tempo of 120, 500 ms are 500 / 60000 * 120 = 1 beat. The addition is one atomic
        // step, so an `itm_seek` from another thread, which takes no lock, falls before or after
        // it and is not overwritten.
        transport.ticks += milliseconds / kMillisecondsPerMinute * transport.tempo * velm::ticks_per_beat;
    });
}

void listenToTransportReads(const TransportReadListener* listener) {
    lasting<Transports>().readListener = listener;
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
    // The listener runs before the load, so a change made while it holds the reader shows in the
    // result.
    standin::reading(transport);
    return transport->tempo;
}

long itm_getstate(const itm* transport) {
    standin::reading(transport);
    return transport->running;
}

double itm_getticks(const itm* transport) {
    standin::reading(transport);
    return transport->ticks;
}

void itm_gettimesignature(const itm* transport, long* numerator, long* denominator) {
    standin::reading(transport);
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
