// What the runtime costs around a patcher: per block, and per event.

#include <benchmark/benchmark.h>

#include <memory>

#include "KIVO.h"

namespace KIVO {
namespace {

constexpr double kSampleRate = 48000;
constexpr size_t kFrames = 64;
constexpr size_t kParameters = 149;

/// Reports every set, as the voice does, and costs next to nothing itself.
class IdlePatcher : public NullPatcher {
public:
    size_t getNumParameters() const override { return kParameters; }
    DataRefIndex getNumDataRefs() const override { return 1; }
    DataRef* getDataRef(DataRefIndex /*index*/) override { return &sound_; }

    void processParameterEvent(ParameterIndex index, double value, Milliseconds /*time*/) override {
        getEngine()->notifyParameterValueChanged(index, value, false);
        getEngine()->presetTouched();
    }

private:
    DataRef sound_ = initDataRef("sound", false, nullptr, "buffer~");
};

/// A core object with its own interface, a second one that has a handler, and a data handler.
struct Host : EventHandler, ExternalDataHandler {
    Host() {
        core.setExternalDataHandler(this);
        core.prepareToProcess(kSampleRate, kFrames);
    }

    void eventsAvailable() override {}
    void processBeginCallback(DataRefIndex, const ExternalDataRef* const*, const UpdateFunction&,
                              const ReleaseFunction&) override {}
    void processEndCallback(DataRefIndex, const ExternalDataRef* const*) override {}

    void runBlock() { core.process(nullptr, 0, nullptr, 0, kFrames); }

    CoreObject core{std::make_unique<IdlePatcher>()};
    std::unique_ptr<ParameterEventInterface> interface =
        core.createParameterInterface(ParameterEventInterface::Type::AsyncConcurrent, this);
};

void emptyBlock(benchmark::State& state) {
    Host host;
    host.core.setParameterValue(0, 1);
    host.interface->setParameterValue(0, 1, 0);
    for ([[maybe_unused]] auto iteration : state) host.runBlock();
}
BENCHMARK(emptyBlock);

/// From the set to the dispatch and back to the handler, with the block that carries it.
void parameterChange(benchmark::State& state) {
    Host host;
    size_t step = 0;
    for ([[maybe_unused]] auto iteration : state) {
        ++step;
        host.interface->setParameterValue(step % kParameters, static_cast<double>(step), 0);
        host.runBlock();
        host.interface->drainEvents();
    }
}
BENCHMARK(parameterChange);

/// Events queued ahead in time order, ten to a block, and then played off.
void eventBacklog(benchmark::State& state) {
    constexpr Milliseconds kSpacing = 1000 * kFrames / kSampleRate / 10;
    const auto count = static_cast<size_t>(state.range(0));
    Host host;
    for ([[maybe_unused]] auto iteration : state) {
        Milliseconds time = host.core.getCurrentTime();
        for (size_t i = 0; i < count; ++i) {
            host.interface->setParameterValue(i % kParameters, 1, time += kSpacing);
        }
        while (host.core.getCurrentTime() < time) {
            host.runBlock();
            host.interface->drainEvents();
        }
    }
    state.counters["per_event"] = {static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert};
}
BENCHMARK(eventBacklog)->RangeMultiplier(10)->Range(100, 100'000);

}  // namespace
}  // namespace KIVO
