#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "data/external_data_handler.h"
#include "data/external_data_ref.h"
#include "events/event_queue.h"
#include "interfaces/patcher_interface.h"
#include "support/kivo_string.h"

namespace KIVO {

/// A change of an external reference, queued for the next block.
struct ExternalDataEvent {
    enum class Kind : std::int32_t { Set = 1, Release = 2 };

    std::shared_ptr<String> id{};
    char* data = nullptr;
    size_t size = 0;  ///< Bytes.
    DataType type{};
    Kind kind = Kind::Release;
    ExternalDataReleaser releaser{};
};

/// The engine's mirrors of the patcher's external references, and the two roads by which memory reaches
/// them: the handler, at once, and a queue, for the next block. Memory is borrowed, never copied.
class ExternalDataExchange {
public:
    /// `onChange` is told the patcher's index of each reference whose memory was set or taken away.
    explicit ExternalDataExchange(std::function<void(DataRefIndex)> onChange);
    ExternalDataExchange(const ExternalDataExchange&) = delete;
    ExternalDataExchange& operator=(const ExternalDataExchange&) = delete;

    /// [main] While no block runs, and with `mirrorsMutex()` held since before the old patcher went.
    /// Mirrors a new patcher's references, and gives what the old ones let go of, in order. The caller
    /// gives it back once it has let go of the mutex: a releaser may wait for a lock of its lender's
    /// that another of the lender's threads holds while it waits in `queueSet`.
    [[nodiscard]] std::vector<MemoryToGiveBack> rebuild(PatcherInterface& patcher);
    /// Keeps the mirrors, which point into the patcher, from a set on another thread while the patcher is
    /// replaced. The audio thread never takes it, as no block runs then.
    std::mutex& mirrorsMutex() { return mirrorsMutex_; }

    size_t count() const { return list_.size(); }
    /// Null for a position out of range.
    ExternalDataRef* at(DataRefIndex position) const;

    /// [any] Not owned; null removes it from the next run on.
    void setHandler(ExternalDataHandler* handler) { handler_ = handler; }

    /// [any] One thread at a time. An unknown id, or a set of the wrong sample width, is ignored. A set
    /// waits while a patcher is replaced.
    void queueSet(const char* id, char* data, size_t bytes, DataType type, ExternalDataReleaser releaser);
    void queueRelease(const char* id);

    /// [audio] Around each run of the engine.
    void begin();
    void end();

private:
    ExternalDataRef* find(const char* id) const;
    void update(DataRefIndex position, char* data, size_t bytes, const DataType& type);
    void apply(ExternalDataEvent& event);

    std::function<void(DataRefIndex)> onChange_;
    ExternalDataHandler::UpdateFunction update_;
    ExternalDataHandler::ReleaseFunction release_;

    std::mutex mirrorsMutex_;
    StringMap<std::shared_ptr<ExternalDataRef>> mirrors_;
    std::vector<ExternalDataRef*> list_;  ///< In the patcher's index order.
    /// A patcher has a few references, and their memory changes now and then. More changes than fit grow
    /// it on the thread that queues them.
    SingleProducerQueue<ExternalDataEvent> queue_{15};
    QueuedNotice queued_;

    std::atomic<ExternalDataHandler*> handler_{nullptr};
    ExternalDataHandler* begunHandler_ = nullptr;  ///< Gets the end call, even if it was replaced since.
};

}  // namespace KIVO
