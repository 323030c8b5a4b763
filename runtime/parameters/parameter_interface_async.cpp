#include "parameters/parameter_interface_async.h"

#include "engine/engine.h"
#include "parameters/parameter_interface_async_impl.h"

namespace KIVO {
namespace {

using Queue = std::unique_ptr<EventQueueBase<EventVariant>>;

/// The package's own first room: six blocks of 32, which the producing threads share and get back once the
/// audio thread has emptied them. A thread that sends more before the next block grows the queue itself.
constexpr size_t kIncomingRoom = 192;

/// A large patcher's first block may report its start-up values, a preset, and a set and a touch of every
/// parameter. That must fit, since it is the audio thread that would have to grow the queue.
constexpr size_t kOutgoingRoom = 1023;

std::shared_ptr<ParameterEventInterfaceImpl> makeImpl(Engine& engine, EventHandler* handler,
                                                      bool concurrent) {
    Queue incoming = concurrent ? Queue(make_unique<MultiProducerQueue<EventVariant>>(kIncomingRoom))
                                : Queue(make_unique<SingleProducerQueue<EventVariant>>());

    // The engine is the only producer of reports, though not always on the same thread. A multi-producer
    // queue would give each of those threads a lane, and let a stale value overtake a fresh one.
    Queue outgoing = handler ? make_unique<SingleProducerQueue<EventVariant>>(kOutgoingRoom) : nullptr;

    if (handler && !concurrent) {
        return std::make_shared<ParameterInterfaceAsyncImpl<ShadowValue>>(
            engine, handler, std::move(incoming), std::move(outgoing));
    }
    return std::make_shared<ParameterInterfaceAsyncImpl<AtomicShadowValue>>(
        engine, handler, std::move(incoming), std::move(outgoing));
}

}  // namespace

ParameterInterfaceAsync::ParameterInterfaceAsync(Engine& engine, EventHandler* handler, Type type)
    : impl_(makeImpl(engine, handler, type == Type::AsyncConcurrent)) {
    engine.registerAsyncParameterInterface(impl_);
    if (handler) handler->linkedInterface = this;
    engine.queueServiceEvent({ServiceNotification::Type::StartServing, impl_.get()});
}

ParameterInterfaceAsync::~ParameterInterfaceAsync() {
    if (impl_->isActive()) impl_->notifyParameterInterfaceDeleted();
}

}  // namespace KIVO
