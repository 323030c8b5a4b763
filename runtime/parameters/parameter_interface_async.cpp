#include "parameters/parameter_interface_async.h"

#include "engine/engine.h"
#include "parameters/parameter_interface_async_impl.h"

namespace KIVO {
namespace {

using Queue = std::unique_ptr<EventQueueBase<EventVariant>>;

/// Room for a report of every start-up value of a large patcher and of a whole preset in one block, so
/// that the audio thread need not grow a queue. The single-producer queue keeps one slot in 512 free.
constexpr size_t kQueueRoom = 511;

std::shared_ptr<ParameterEventInterfaceImpl> makeImpl(Engine& engine, EventHandler* handler,
                                                      bool concurrent) {
    Queue incoming = concurrent ? Queue(make_unique<MultiProducerQueue<EventVariant>>(kQueueRoom))
                                : Queue(make_unique<SingleProducerQueue<EventVariant>>());

    // The engine is the only producer of reports, though not always on the same thread. A multi-producer
    // queue would give each of those threads a lane, and let a stale value overtake a fresh one.
    Queue outgoing = handler ? make_unique<SingleProducerQueue<EventVariant>>(kQueueRoom) : nullptr;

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
