#include "kernel/objects.h"

#include <algorithm>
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

constexpr std::align_val_t kBlockAlignment{64};

struct Classes {
    std::mutex mutex;
    std::deque<velm::velmclass> all;
    std::map<std::pair<velm::symbol*, velm::symbol*>, velm::velmclass*> registered;
};

/// Afterwards no other thread is in the object on the host's behalf.
void withdraw(void* object) {
    dropAttachments(object);
    mainTasks().dropCalls(object);
    schedulerTasks().dropCalls(object);
}

}  // namespace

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
    void* block = std::memset(operator new(type->size, kBlockAlignment), 0, type->size);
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
    withdraw(target);
    if (const method destructor = classOf(target).destructor) from_method<void(void*)>(destructor)(target);
    // Perform and the object's clocks may have posted calls until the destructor stopped them.
    withdraw(target);
    freePorts(target);
    delete state;
    operator delete(target, kBlockAlignment);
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
