#pragma once

#include <cstddef>

#include "host_binding.h"

/// [main] Registers a host class that no user sees, and whose instances hear notifications.
template <typename Record, typename Argument, typename Notify>
velm::velmclass* registerHelperClass(const char* name, Record* (*construct)(Argument),
                                     void (*destroy)(Record*), Notify* notify) {
    static_assert(alignof(Record) <= alignof(std::max_align_t),
                  "the host promises a block no more alignment than the platform's");
    velm::velmclass* type = velm::class_new(name, velm::to_method(construct), velm::to_method(destroy),
                                            sizeof(Record), nullptr, velm::takes_direct_call);
    velm::class_addmethod(type, velm::to_method(notify), "notify", velm::takes_direct_call);
    velm::class_register(quon::k_sym_nobox, type);
    return type;
}

/// [main] A new host object, made with a direct call; null when the host gives none.
template <typename Record = void, typename... Arguments>
quon::object_handle<Record> newHostObject(quon::symbol nameSpace, quon::symbol className,
                                          Arguments... arguments) {
    return quon::object_handle<Record>(
        static_cast<Record*>(velm::new_object(nameSpace, className, arguments...)));
}
