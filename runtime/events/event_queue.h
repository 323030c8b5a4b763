#pragma once

#include <concurrentqueue/concurrentqueue.h>
#include <readerwriterqueue/readerwriterqueue.h>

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

/// For one producing thread at a time. It grows by blocks of at most 512 elements.
template <typename T>
using SingleProducerQueue = EventQueue<T, moodycamel::ReaderWriterQueue<T, 512>>;

/// For any number of producing threads. A thread's first enqueue allocates its own lane.
template <typename T>
using MultiProducerQueue = EventQueue<T, moodycamel::ConcurrentQueue<T>>;

}  // namespace KIVO
