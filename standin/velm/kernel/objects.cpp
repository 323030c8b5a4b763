#include "kernel/objects.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>

#include "kernel/attributes.h"
#include "kernel/lasting.h"
#include "kernel/notifications.h"
#include "kernel/ports.h"
#include "kernel/scheduling.h"
#include "kernel/task_queue.h"

namespace standin {
namespace {

/// Velm promises a block no more alignment than the platform's allocator gives any block. Each block sits
/// just past a boundary of 64 bytes, so that it is aligned to that and never to 32 or more, and a plug-in
/// that counts on more is seen to fail.
constexpr std::size_t kBlockAlignment = alignof(std::max_align_t);
constexpr std::align_val_t kLargerBoundary{64};

std::byte* placeBlock(std::size_t size) {
    return static_cast<std::byte*>(operator new(size + kBlockAlignment, kLargerBoundary)) + kBlockAlignment;
}

struct Classes {
    std::mutex mutex;
    std::deque<velm::velmclass> all;
    std::map<std::pair<velm::symbol*, velm::symbol*>, velm::velmclass*> registered;
};

/// Freed objects whose memory is held back while calls may still reach them, so that such a call is seen
/// as the fault it is and cannot land in memory that something else has taken.
struct FreedObjects {
    std::mutex mutex;
    std::map<const void*, velm::symbol*> classNames;
};

bool isReferred(const void* block) {
    return mainTasks().refersTo(block) || schedulerTasks().refersTo(block);
}

void release(const void* block) {
    operator delete(static_cast<std::byte*>(const_cast<void*>(block)) - kBlockAlignment, kLargerBoundary);
}

/// Lets go of those that nothing waiting refers to any more; of all of them when `all`.
void releaseFreedObjects(bool all) {
    auto& freed = lasting<FreedObjects>();
    std::vector<const void*> held;
    {
        const std::lock_guard lock(freed.mutex);
        for (const auto& [block, name] : freed.classNames) held.push_back(block);
    }
    // The queues are asked without this lock, because they ask `freedClassName` under theirs.
    std::erase_if(held, [all](const void* block) { return !all && isReferred(block); });
    const std::lock_guard lock(freed.mutex);
    for (const void* block : held) {
        // Another sweep may have let it go in the meantime.
        if (freed.classNames.erase(block) > 0) release(block);
    }
}

}  // namespace

velm::symbol* freedClassName(const void* block) {
    auto& freed = lasting<FreedObjects>();
    const std::lock_guard lock(freed.mutex);
    const auto found = freed.classNames.find(block);
    return found == freed.classNames.end() ? nullptr : found->second;
}

void releaseAllFreedObjects() {
    releaseFreedObjects(true);
}

const Method* findMethod(const void* object, const velm::symbol* name) {
    if (!object) return nullptr;
    const auto& methods = classOf(object).methods;
    const auto found = methods.find(name);
    return found == methods.end() ? nullptr : &found->second;
}

}  // namespace standin

namespace lumo::velm {

using namespace standin;

velmclass* class_new(const char* name, method constructor, method destructor, long size, method /*menu*/,
                     long /*constructor_type*/) {
    auto& classes = lasting<Classes>();
    const std::lock_guard lock(classes.mutex);
    velmclass& type = classes.all.emplace_back();
    type.name = gensym(name);
    type.constructor = constructor;
    type.destructor = destructor;
    type.size = std::max<long>(size, sizeof(object));
    return &type;
}

status class_addmethod(velmclass* type, method function, const char* name, long code) {
    if (!type || !function) return status_failed;
    type->methods[gensym(name)] = {function, code};
    return status_ok;
}

status class_register(symbol* name_space, velmclass* type) {
    auto& classes = lasting<Classes>();
    const std::lock_guard lock(classes.mutex);
    return type && classes.registered.try_emplace({name_space, type->name}, type).second ? status_ok
                                                                                         : status_failed;
}

velmclass* class_findbyname(symbol* name_space, symbol* name) {
    auto& classes = lasting<Classes>();
    const std::lock_guard lock(classes.mutex);
    const auto found = classes.registered.find({name_space, name});
    return found == classes.registered.end() ? nullptr : found->second;
}

void* object_alloc(velmclass* type) {
    if (!type) return nullptr;
    const auto size = static_cast<std::size_t>(type->size);
    void* block = std::memset(placeBlock(size), 0, size);
    new (block) object{{type, new ObjectState}};
    prepareTouches(block);
    return block;
}

status object_free(void* target) {
    if (!target) return status_ok;
    ObjectState* state = &stateOf(target);
    if (--state->shares > 0) return status_ok;

    state->beingFreed = true;
    object_notify(target, gensym("free"), nullptr);
    dropAttachments(target);
    if (const method destructor = classOf(target).destructor) from_method<void(void*)>(destructor)(target);
    freePorts(target);
    velm::symbol* className = classOf(target).name;
    delete state;

    // Calls that the object posted are not withdrawn: Velm promises nothing of the kind.
    {
        auto& freed = lasting<FreedObjects>();
        const std::lock_guard lock(freed.mutex);
        freed.classNames.emplace(target, className);
    }
    releaseFreedObjects(false);
    return status_ok;
}

symbol* object_classname(const void* target) {
    return target ? classOf(target).name : gensym("");
}

long object_classname_compare(const void* target, symbol* name) {
    return target && classOf(target).name == name;
}

status object_obex_storeflags(void* target, symbol* key, object* value, long flags) {
    if (!target) return status_failed;
    stateOf(target).owned[key].reset(flags & store_reference ? nullptr : value);
    return status_ok;
}

}  // namespace lumo::velm
