#pragma once

#include "support/platform.h"

namespace KIVO {

/// The platform on the C library and standard output. A host derives from it and overrides the printing.
class PlatformInterfaceStdLib : public PlatformInterface {
public:
    void printMessage(const char* text) override;

    void* malloc(size_t bytes) override;
    void* calloc(size_t count, size_t bytes) override;
    void* realloc(void* block, size_t bytes) override;
    void free(void* block) override;

    void* memcpy(void* destination, const void* source, size_t bytes) override;
    void* memmove(void* destination, const void* source, size_t bytes) override;
    void* memset(void* destination, int value, size_t bytes) override;

    size_t strlen(const char* text) override;
    int strcmp(const char* left, const char* right) override;
    char* strcpy(char* destination, const char* text) override;

    void toString(char* buffer, size_t size, double value) override;
    void toString(char* buffer, size_t size, int value) override;
    void toString(char* buffer, size_t size, unsigned int value) override;
    void toString(char* buffer, size_t size, long value) override;
    void toString(char* buffer, size_t size, long long value) override;
    void toString(char* buffer, size_t size, unsigned long value) override;
    void toString(char* buffer, size_t size, unsigned long long value) override;
    void toString(char* buffer, size_t size, void* value) override;

    void abort() override;
    /// Throws `std::out_of_range` for that kind and `std::runtime_error` for every other.
    void error(RuntimeError kind, const char* text) override;
    /// Throws `std::runtime_error` when the condition is false.
    void assertTrue(bool condition, const char* text) override;
};

/// Current from the moment the runtime is loaded until a host installs its own.
extern PlatformInterfaceStdLib platformInstance;

}  // namespace KIVO
