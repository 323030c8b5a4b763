#pragma once

#include "velm_api.h"

namespace lumo::quon {

// A plug-in registers one class. Both are written once, on the main thread and before any box exists.

/// The registered host class; null until registration has ended.
inline velm::velmclass* this_class = nullptr;

/// False while the throw-away instance is built and read; true once the class is registered.
inline bool this_class_dummy_constructed = false;

}  // namespace lumo::quon
