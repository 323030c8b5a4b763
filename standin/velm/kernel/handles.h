#pragma once

#include <memory>
#include <utility>

#include "velm_api.h"

namespace standin {

namespace velm = lumo::velm;

struct FreeObject {
    void operator()(void* object) const { velm::object_free(object); }
};

/// A host object that is freed with its holder.
template <class Object = void>
using Owned = std::unique_ptr<Object, FreeObject>;

/// One share of a dictionary.
using Dictionary = Owned<velm::dictionary>;

struct FreeQueueElement {
    void operator()(velm::qelem* element) const { velm::qelem_free(element); }
};

using QueueElement = std::unique_ptr<velm::qelem, FreeQueueElement>;

/// [main] Binds an object to a symbol, such as "#D", for the length of a scope.
class ScopedBinding {
public:
    ScopedBinding(const char* name, void* object)
        : name_(velm::gensym(name)),
          earlier_(std::exchange(name_->bound, static_cast<velm::object*>(object))) {}
    ScopedBinding(const ScopedBinding&) = delete;
    ScopedBinding& operator=(const ScopedBinding&) = delete;
    ~ScopedBinding() { name_->bound = earlier_; }

private:
    velm::symbol* name_;
    velm::object* earlier_;
};

}  // namespace standin
