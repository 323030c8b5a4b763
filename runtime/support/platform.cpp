/*
 * Wraps the current platform's allocation so that a null block becomes an exception and callers
 * need no check.
 */
#include "support/platform.h"

#include <limits>
#include <new>

namespace KIVO {
namespace {

void* orThrow(void* block) {
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

void* allocateZeroed(size_t bytes) {
    return orThrow(Platform::instance()->calloc(bytes, 1));
}

void* allocateBytes(size_t bytes) {
    return orThrow(Platform::instance()->malloc(bytes));
}

size_t checkedSize(size_t count, size_t each) {
    // Dividing the limit tests for overflow without causing it; a zero `each` skips the division
    // and gives 0.
    if (each != 0 && count > std::numeric_limits<size_t>::max() / each) throw std::bad_alloc();
    return count * each;
}

}  // namespace KIVO
