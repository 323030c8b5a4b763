#pragma once

#include <functional>
#include <string>
#include <utility>

#include "standin.h"

namespace standin {

inline const HostOptions kThreaded{.threading = Threading::Threaded};

/// A function in the form that clocks and queue elements take.
struct Callback {
    std::function<void()> function;

    static void run(void* self) { static_cast<Callback*>(self)->function(); }
    Owned<velm::clock> clock() { return Owned<velm::clock>(velm::clock_new(this, run)); }
    QueueElement queueElement() { return QueueElement(velm::qelem_new(this, run)); }

    /// For `defer` and `schedulef`, with `selector()` as their selector.
    static void runDeferred(void* /*owner*/, velm::symbol* self, short /*count*/,
                            const velm::atom* /*atoms*/) {
        run(self);
    }
    velm::symbol* selector() { return reinterpret_cast<velm::symbol*>(this); }
};

/// An object that hands the notifications it hears to a function.
struct Client {
    using Listener = std::function<void(const std::string& message)>;

    velm::object header;
    const Listener* listener;

    static Owned<Client> attachedTo(void* sender, const Listener& listener) {
        velm::notify_method* notify = [](void* self, velm::symbol*, velm::symbol* message, void*, void*) {
            (*static_cast<Client*>(self)->listener)(message->name);
            return 0L;
        };
        velm::velmclass* type = velm::class_new("client", nullptr, nullptr, sizeof(Client), nullptr, 0);
        velm::class_addmethod(type, velm::to_method(notify), "notify", velm::takes_direct_call);
        Owned<Client> client(static_cast<Client*>(velm::object_alloc(type)));
        client->listener = &listener;
        velm::object_attach_byptr_register(client.get(), sender, velm::gensym("nobox"));
        return client;
    }
};

inline Box makeGain(Host& host, const Atoms& arguments = {}, BlockHooks hooks = {}) {
    host.loadPlugin(TEST_PACKAGE, "gain~");
    return host.makeBox("gain~", arguments, std::move(hooks));
}

}  // namespace standin
