#pragma once

#include <array>
#include <atomic>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/values.h"

namespace standin {

struct Attribute;

struct Method {
    velm::method function;
    long code;
};

}  // namespace standin

/// Filled on the main thread before the first instance is made, and only read afterwards.
struct lumo::velm::velmclass {
    symbol* name = nullptr;
    method constructor = nullptr;
    method destructor = nullptr;
    long size = 0;
    bool processesSignals = false;
    std::unordered_map<const symbol*, standin::Method> methods;
    std::unordered_map<const symbol*, standin::Attribute*> attributes;
    std::map<long, standin::Atoms> parameterInfo;
};

namespace standin {

/// What the host keeps for each object, beside its block.
struct ObjectState {
    std::atomic<long> shares = 1;
    std::atomic<bool> beingFreed = false;

    /// [main] What `object_obex_storeflags` was given to own.
    std::map<const velm::symbol*, Owned<>> owned;
    /// [main] What `object_attr_addattr_parse` gave, under "attribute/property".
    std::map<std::string, Atoms> properties;
    /// The values of attributes without accessors, under their own lock.
    std::map<const Attribute*, Atoms> values;

    /// A flag for each attribute, and the task that announces those that are set.
    std::vector<std::atomic<bool>> touched;
    QueueElement announcer;

    /// What was read through each attribute's getter when it was last touched.
    struct ReadOnTouch {
        static constexpr long kMostAtoms = 4;

        std::atomic<bool> busy = false;
        long count = 0;  ///< Of atoms read, some of which may not have been kept.
        std::array<velm::atom, kMostAtoms> atoms{};
    };
    std::vector<ReadOnTouch> readOnTouch;
};

inline velm::velmclass& classOf(const void* object) {
    return *static_cast<velm::velmclass*>(static_cast<const velm::object*>(object)->host_words[0]);
}

inline ObjectState& stateOf(const void* object) {
    return *static_cast<ObjectState*>(static_cast<const velm::object*>(object)->host_words[1]);
}

inline bool isBeingFreed(const void* object) {
    return stateOf(object).beingFreed;
}

/// [any] The class of a freed object whose memory is still held back; null for anything else.
velm::symbol* freedClassName(const void* block);

/// [main] When the host ends: the memory of every freed object goes.
void releaseAllFreedObjects();

/// [real-time] Null when the object is null or has no such method.
const Method* findMethod(const void* object, const velm::symbol* name);

/// [real-time] Calls a direct method with its declared signature; does nothing when the object has none.
template <class Signature, class... Values>
void callIfPresent(void* object, const char* name, Values... values) {
    const velm::method function = velm::object_getmethod(object, velm::gensym(name));
    if (function) velm::from_method<Signature>(function)(object, values...);
}

using DirectMethods = std::initializer_list<std::pair<const char*, velm::method>>;

/// A class of the host's own, whose instances are `Object`s: structs that derive from `velm::object`.
template <class Object>
velm::velmclass* defineClass(const char* name, DirectMethods methods = {},
                             velm::method constructor = nullptr) {
    void (*destroy)(Object*) = [](Object* object) { std::destroy_at(object); };
    velm::velmclass* type = velm::class_new(name, constructor, velm::to_method(destroy), sizeof(Object),
                                            nullptr, velm::takes_direct_call);
    for (const auto& [method, function] : methods) {
        velm::class_addmethod(type, function, method, velm::takes_direct_call);
    }
    return type;
}

/// An instance of such a class; the values go to the struct's members in order.
template <class Object, class... Values>
Object* instantiate(velm::velmclass* type, Values&&... values) {
    void* block = velm::object_alloc(type);
    const velm::object header = *static_cast<velm::object*>(block);
    return new (block) Object{header, std::forward<Values>(values)...};
}

}  // namespace standin
