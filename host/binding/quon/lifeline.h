#pragma once

#include <array>
#include <cstdint>

#include "quon/atom.h"

namespace lumo::quon {

/// The way back to an object for calls that the host hands over later: `defer`, `schedulef`. The host may
/// hand such a call over after the object has gone, so the call carries the lifeline's address rather than
/// the object's, and one that comes too late finds nothing and does nothing.
///
///     lifeline_ = lifeline(this);
///     const auto address = lifeline_.address();
///     velm::defer(nullptr, arrive, nullptr, 2, address.data());
///     ...
///     static void arrive(void*, velm::symbol*, short count, const velm::atom* atoms) {
///         lifeline::reach<my_class>(count, atoms, [](my_class& self) { ... });
///     }
///
/// The places behind lifelines are never freed, only taken again, so an address that has gone stale stays
/// safe to look at.
class lifeline {
public:
    static constexpr short address_size = 2;
    using address_atoms = std::array<velm::atom, address_size>;

    /// [main] For an object that receives no such calls.
    lifeline() = default;
    /// [main]
    explicit lifeline(void* target);
    lifeline(const lifeline&) = delete;
    lifeline& operator=(const lifeline&) = delete;
    lifeline(lifeline&& other) noexcept;
    lifeline& operator=(lifeline&& other) noexcept;
    /// [main] Waits for a call that has reached the object on another thread; no later one reaches it.
    ~lifeline() { cut(); }

    /// [main] Ends it at once, as the destructor does.
    void cut();

    /// [any] What a call carries, as its first atoms. It allocates nothing.
    address_atoms address() const;

    /// [any] Calls `use` with the object, if the call's address still leads to it, and tells whether it did.
    /// The object stays until `use` returns.
    template <typename Target, typename Use>
    static bool reach(short count, const velm::atom* atoms, Use use) {
        struct context {
            Use& use;
            static void call(void* target, void* self) {
                static_cast<context*>(self)->use(*static_cast<Target*>(target));
            }
        } here{use};
        return reach_with(count, atoms, &context::call, &here);
    }

    /// Where a lifeline leads; its own business.
    struct place;

private:
    static bool reach_with(short count, const velm::atom* atoms, void (*call)(void*, void*), void* context);

    place* place_ = nullptr;
    std::uint64_t generation_ = 0;
};

}  // namespace lumo::quon
