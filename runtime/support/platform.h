#pragma once

#include <atomic>

#include "support/types.h"

namespace KIVO {

enum class RuntimeError { OutOfRange = 0, Other = 1 };

/// The memory, text and console services under the runtime and its patchers, which a host may replace.
/// Sample memory and list storage come from here; objects come from the ordinary heap.
class PlatformInterface {
public:
    virtual ~PlatformInterface() = default;

    /// Prints one line. The text is never a format.
    virtual void printMessage(const char* text) = 0;
    virtual void printErrorMessage(const char* text) { printMessage(text); }

    virtual void* malloc(size_t bytes) = 0;
    virtual void* calloc(size_t count, size_t bytes) = 0;
    /// A size of 0 frees the block and gives null.
    virtual void* realloc(void* block, size_t bytes) = 0;
    virtual void free(void* block) = 0;

    virtual void* memcpy(void* destination, const void* source, size_t bytes) = 0;
    virtual void* memmove(void* destination, const void* source, size_t bytes) = 0;
    virtual void* memset(void* destination, int value, size_t bytes) = 0;

    virtual size_t strlen(const char* text) = 0;
    virtual int strcmp(const char* left, const char* right) = 0;
    virtual char* strcpy(char* destination, const char* text) = 0;

    /// Writes the value as text, cut to fit a buffer of `size` bytes.
    virtual void toString(char* buffer, size_t size, double value) = 0;
    virtual void toString(char* buffer, size_t size, int value) = 0;
    virtual void toString(char* buffer, size_t size, unsigned int value) = 0;
    virtual void toString(char* buffer, size_t size, long value) = 0;
    virtual void toString(char* buffer, size_t size, long long value) = 0;
    virtual void toString(char* buffer, size_t size, unsigned long value) = 0;
    virtual void toString(char* buffer, size_t size, unsigned long long value) = 0;
    virtual void toString(char* buffer, size_t size, void* value) = 0;

    virtual void abort() = 0;
    /// Does not return.
    virtual void error(RuntimeError kind, const char* text) = 0;
    virtual void assertTrue(bool condition, const char* text) = 0;

    /// Set by the first list index out of range, so that a fault in a loop cannot flood the console.
    std::atomic<bool> indexErrorReported{false};
};

/// The pointer to the process's current platform interface; never null.
///
///     Platform::instance()->free(block);       // use it, and keep no copy
///     Platform::instance() = &hostPlatform;    // install another
///
/// It is atomic because every new core object stores it again while others play.
class Platform {
public:
    static Platform& instance() { return instance_; }

    /// [any]
    PlatformInterface* get() const { return current_.load(std::memory_order_acquire); }
    PlatformInterface* operator->() const { return get(); }
    operator PlatformInterface*() const { return get(); }

    /// [any] The interface is not owned and must outlive its use.
    Platform& operator=(PlatformInterface* platform) {
        current_.store(platform, std::memory_order_release);
        return *this;
    }

private:
    constexpr explicit Platform(PlatformInterface* platform) : current_(platform) {}

    /// Defined in KIVO.cpp, so that whatever uses the runtime also links its load-time set-up.
    static Platform instance_;

    std::atomic<PlatformInterface*> current_;
};

/// Zeroed storage from the current platform. Throws `std::bad_alloc` when there is none.
void* allocateZeroed(size_t bytes);

/// Uninitialised storage from the current platform. Throws `std::bad_alloc` when there is none.
void* allocateBytes(size_t bytes);

/// Gives a block, if there is one, back to the current platform.
inline void releaseBytes(void* block) {
    if (block) Platform::instance()->free(block);
}

/// `count` × `each`, for a size in bytes. Throws `std::bad_alloc` where that overflows.
size_t checkedSize(size_t count, size_t each);

}  // namespace KIVO
