#pragma once

#include <memory>

#include "velm_api.h"

namespace lumo::quon {

struct free_host_object {
    void operator()(void* target) const { velm::object_free(target); }
};

struct free_qelem {
    void operator()(velm::qelem* target) const { velm::qelem_free(target); }
};

struct free_host_memory {
    void operator()(void* memory) const { velm::sysmem_freeptr(memory); }
};

/// Owns whatever `object_free` frees: an object, a clock, a buffer reference or one share of a dictionary.
template <class Object = void>
using object_handle = std::unique_ptr<Object, free_host_object>;

using qelem_handle = std::unique_ptr<velm::qelem, free_qelem>;

/// Owns memory from `sysmem_newptr`.
template <class Element>
using memory_handle = std::unique_ptr<Element, free_host_memory>;

}  // namespace lumo::quon
