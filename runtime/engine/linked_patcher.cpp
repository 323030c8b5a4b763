// The two operations that need `GetPatcherFactoryFunction` stand apart, so that a program that brings its
// own patchers links without defining it.

#include "engine/core_object.h"
#include "support/platform.h"

namespace KIVO {
namespace {

PatcherPtr makeLinkedPatcher() {
    const PatcherFactory factory = GetPatcherFactoryFunction(Platform::instance());
    return PatcherPtr(factory ? factory() : nullptr);
}

}  // namespace

CoreObject::CoreObject(EventHandler* handler) : CoreObject(makeLinkedPatcher(), handler) {}

bool CoreObject::setPatcher() {
    return setPatcher(makeLinkedPatcher());
}

}  // namespace KIVO
