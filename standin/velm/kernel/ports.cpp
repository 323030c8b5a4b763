/*
 * Records what objects send instead of passing it on: messages pile up for each owner until they
 * are taken. Outlets, proxies and messages sit in one table by the owner's address, under one
 * lock, and the handles given out point straight into it. The inlet of a message being delivered
 * is kept apart, for each thread, so asking for it needs no lock.
 */
#include "kernel/ports.h"

#include <deque>
#include <map>
#include <mutex>
#include <ostream>
#include <utility>

#include "kernel/lasting.h"

struct lumo::velm::outlet {
    const void* owner;
    std::string type;
    long fromRight;
};

namespace standin {
namespace {

struct Ports {
    // Deques, because handles point at the elements, and adding at either end of a deque leaves
    // the others where they are.
    std::deque<velm::outlet> outlets;  ///< From left to right.
    std::deque<long> proxies;
    std::vector<SentMessage> sent;
};

struct AllPorts {
    std::mutex mutex;
    std::map<const void*, Ports> byOwner;
};

constinit thread_local long currentInlet = 0;

// The function runs with the lock held and must not come back here, as the mutex is not recursive.
// An unknown owner gets an empty entry.
template <class Function>
auto withPortsOf(const void* owner, const Function& function) {
    auto& all = lasting<AllPorts>();
    const std::lock_guard lock(all.mutex);
    return function(all.byOwner[owner]);
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const SentMessage& message) {
    stream << "outlet " << message.outlet << ": " << message.selector;
    for (const Atom& atom : message.atoms) stream << ' ' << atom;
    return stream;
}

std::vector<SentMessage> takeSentMessages(const void* owner) {
    return withPortsOf(owner, [](Ports& ports) { return std::exchange(ports.sent, {}); });
}

std::vector<std::string> outletTypes(const void* owner) {
    return withPortsOf(owner, [](const Ports& ports) {
        std::vector<std::string> types;
        for (const velm::outlet& outlet : ports.outlets) types.push_back(outlet.type);
        return types;
    });
}

std::vector<long> proxyInlets(const void* owner) {
    return withPortsOf(owner, [](const Ports& ports) {
        return std::vector<long>(ports.proxies.begin(), ports.proxies.end());
    });
}

velm::status sendToInlet(void* target, long inlet, velm::symbol* selector, const Atoms& atoms) {
    // Puts the earlier number back on any way out, so a message sent from within another one does
    // not change the outer one's inlet.
    struct Restore {
        long earlier;
        ~Restore() { currentInlet = earlier; }
    } const restore{std::exchange(currentInlet, inlet)};
    return velm::object_method_typed(target, selector, std::ssize(atoms), atoms.data(), nullptr);
}

// Outlet and proxy handles of this owner dangle from here on.
void freePorts(const void* owner) {
    auto& all = lasting<AllPorts>();
    const std::lock_guard lock(all.mutex);
    all.byOwner.erase(owner);
}

}  // namespace standin

namespace lumo::velm {

using namespace standin;

outlet* outlet_new(void* owner, const char* type) {
    return withPortsOf(owner, [&](Ports& ports) {
        // The size is read before the push, so the first outlet made gets 0, and each later one
        // goes to its left with the next number.
        ports.outlets.push_front({owner, type ? type : "", std::ssize(ports.outlets)});
        return &ports.outlets.front();
    });
}

void outlet_list(outlet* target, symbol* /*selector*/, short count, const atom* atoms) {
    outlet_anything(target, gensym("list"), count, atoms);
}

void outlet_anything(outlet* target, symbol* selector, short count, const atom* atoms) {
    if (!target || count < 0) return;
    withPortsOf(target->owner, [&](Ports& ports) {
        // Worked out at each send, since outlets made later shift the numbers. With three outlets,
        // the first one made gives 3 - 1 - 0 = 2, the rightmost.
        const long number = std::ssize(ports.outlets) - 1 - target->fromRight;
        ports.sent.push_back({number, selector->name, Atoms(atoms, atoms + count)});
    });
}

void* proxy_new(void* owner, long inlet, void* /*data*/) {
    return withPortsOf(owner, [inlet](Ports& ports) { return &ports.proxies.emplace_back(inlet); });
}

long proxy_getinlet(void* /*owner*/) {
    return currentInlet;
}

}  // namespace lumo::velm
