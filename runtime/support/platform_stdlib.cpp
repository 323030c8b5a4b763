/*
 * Implements the platform services with the C standard library. Most methods forward directly;
 * `realloc` settles the zero size itself, and failures reported through `error` and `assertTrue`
 * become C++ exceptions.
 */
#include "support/platform_stdlib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace KIVO {

void PlatformInterfaceStdLib::printMessage(const char* text) {
    // `puts` adds the line end itself and prints a percent sign as it stands.
    std::puts(text);
    // Flushing at once keeps the line from being lost in the buffer if the process aborts next.
    std::fflush(stdout);
}

void* PlatformInterfaceStdLib::malloc(size_t bytes) {
    return std::malloc(bytes);
}

void* PlatformInterfaceStdLib::calloc(size_t count, size_t bytes) {
    return std::calloc(count, bytes);
}

void* PlatformInterfaceStdLib::realloc(void* block, size_t bytes) {
    // The standard library's answer to a size of 0 varies between implementations, so that case is
    // handled apart.
    if (bytes != 0) return std::realloc(block, bytes);
    std::free(block);
    return nullptr;
}

void PlatformInterfaceStdLib::free(void* block) {
    std::free(block);
}

void* PlatformInterfaceStdLib::memcpy(void* destination, const void* source, size_t bytes) {
    // The two blocks must not overlap; `memmove` is the one for that.
    return std::memcpy(destination, source, bytes);
}

void* PlatformInterfaceStdLib::memmove(void* destination, const void* source, size_t bytes) {
    return std::memmove(destination, source, bytes);
}

void* PlatformInterfaceStdLib::memset(void* destination, int value, size_t bytes) {
    return std::memset(destination, value, bytes);
}

size_t PlatformInterfaceStdLib::strlen(const char* text) {
    return std::strlen(text);
}

int PlatformInterfaceStdLib::strcmp(const char* left, const char* right) {
    return std::strcmp(left, right);
}

char* PlatformInterfaceStdLib::strcpy(char* destination, const char* text) {
    return std::strcpy(destination, text);
}

void PlatformInterfaceStdLib::toString(char* buffer, size_t size, double value) {
    // Six decimals, with no exponent: 0.5 becomes "0.500000" and 0.0000001 becomes "0.000000". As
    // in the overloads below, `snprintf` counts the terminator in `size`, so 4 bytes hold "0.5".
    std::snprintf(buffer, size, "%f", value);
}

void PlatformInterfaceStdLib::toString(char* buffer, size_t size, int value) {
    std::snprintf(buffer, size, "%d", value);
}

void PlatformInterfaceStdLib::toString(char* buffer, size_t size, unsigned int value) {
    std::snprintf(buffer, size, "%u", value);
}

void PlatformInterfaceStdLib::toString(char* buffer, size_t size, long value) {
    std::snprintf(buffer, size, "%ld", value);
}

void PlatformInterfaceStdLib::toString(char* buffer, size_t size, long long value) {
    std::snprintf(buffer, size, "%lld", value);
}

void PlatformInterfaceStdLib::toString(char* buffer, size_t size, unsigned long value) {
    std::snprintf(buffer, size, "%lu", value);
}

void PlatformInterfaceStdLib::toString(char* buffer, size_t size, unsigned long long value) {
    std::snprintf(buffer, size, "%llu", value);
}

void PlatformInterfaceStdLib::toString(char* buffer, size_t size, void* value) {
    // The look of a pointer as text depends on the C library, so it should not be parsed or
    // compared across platforms.
    std::snprintf(buffer, size, "%p", value);
}

void PlatformInterfaceStdLib::abort() {
    std::abort();
}

void PlatformInterfaceStdLib::error(RuntimeError kind, const char* text) {
    // `std::out_of_range` is a `std::logic_error`, so a handler for `std::runtime_error` does not
    // catch it.
    if (kind == RuntimeError::OutOfRange) throw std::out_of_range(text);
    throw std::runtime_error(text);
}

void PlatformInterfaceStdLib::assertTrue(bool condition, const char* text) {
    // Unlike the `assert` macro, this check also runs in builds that define NDEBUG.
    if (!condition) throw std::runtime_error(text);
}

}  // namespace KIVO
