#include <mutex>

/// Allocates once, frees once and locks once, from inside a library that is loaded at run time.
extern "C" __attribute__((visibility("default"))) void misbehave() {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    int* volatile block = new int;
    delete block;
}
