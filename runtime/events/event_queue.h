#pragma once

#include <concurrentqueue/concurrentqueue.h>
#include <readerwriterqueue/readerwriterqueue.h>

#include <atomic>
#include <memory>

#include "support/types.h"

namespace KIVO {

/// `KIVO::make_unique`, with which the parameter interfaces make their queues.
using std::make_unique;

/// A lock-free hand-over to one consuming thread: first in, first out for each producer.
template <typename T>
class EventQueueBase {
public:
    virtual ~EventQueueBase() = default;

    /// A full queue allocates more room. False only when there is none, and the element is then lost.
    virtual bool enqueue(const T& element) = 0;
    /// Never allocates. False, with the argument unchanged, when the queue is empty.
    virtual bool dequeue(T& element) = 0;
};

template <typename T, typename Queue>
class EventQueue final : public EventQueueBase<T> {
public:
    explicit EventQueue(size_t initialRoom = 128) : queue_(initialRoom) {}

    bool enqueue(const T& element) override { return queue_.enqueue(element); }
    bool dequeue(T& element) override { return queue_.try_dequeue(element); }

private:
    Queue queue_;
};

/// Raised by producers after they queue something, and lowered by the one consumer before it reads the
/// queues, so that a consumer with nothing new to read looks at nothing but the notice.
class QueuedNotice {
public:
    /// [any] After the element is in.
    void raise() { raised_.store(true, std::memory_order_release); }
    /// [consumer] Before the queues are read: whether anything may have come since the last call. Only a
    /// raised notice costs a read-modify-write.
    bool take() {
        return raised_.load(std::memory_order_relaxed) && raised_.exchange(false, std::memory_order_acquire);
    }

private:
    std::atomic<bool> raised_{false};
};

/// For one producing thread at a time. It grows by blocks of at most 512 elements.
template <typename T>
using SingleProducerQueue = EventQueue<T, moodycamel::ReaderWriterQueue<T, 512>>;

/// For any number of producing threads. A thread's first enqueue allocates its own lane.
template <typename T>
using MultiProducerQueue = EventQueue<T, moodycamel::ConcurrentQueue<T>>;

}  // namespace KIVO
