#pragma once

#include <readerwriterqueue/readerwriterqueue.h>

#include <atomic>
#include <memory>
#include <utility>

#include "state/patcher_state.h"

namespace KIVO {

/// Carries applied presets off the audio thread, where freeing a tree of hundreds of nodes could stall.
class RetiredPresets {
public:
    /// [audio] Takes the preset. If too many are waiting already, it stays with the caller.
    void add(std::shared_ptr<PatcherState>& preset) { waiting_.try_enqueue(std::move(preset)); }

    /// [any] Frees what is waiting, unless another thread is doing so.
    void release() {
        if (releasing_.test_and_set(std::memory_order_acquire)) return;
        while (waiting_.pop()) continue;
        releasing_.clear(std::memory_order_release);
    }

private:
    static constexpr size_t kRoom = 127;

    moodycamel::ReaderWriterQueue<std::shared_ptr<PatcherState>> waiting_{kRoom};
    std::atomic_flag releasing_;
};

}  // namespace KIVO
