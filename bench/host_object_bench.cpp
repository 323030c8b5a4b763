// What a box costs around its voice: perform, the host object, the engine and the locks of two buffers.
// The patcher here does nothing.

#include <benchmark/benchmark.h>

#include "embedded_description.h"
#include "kernel/roles.h"
#include "standin.h"
#include "test_patcher.h"

// Called by hand in the benchmark, before the box is made.
VELM_API lumo::velm::entry_point ext_main;

namespace {

constexpr long kFrames = 64;

struct IdlePatcher : test_support::TestPatcher {
    IdlePatcher() { logging = false; }
    void process(const double* const*, size_t, double* const*, size_t, size_t) override {}
};

void boxAroundTheVoice(benchmark::State& state) {
    const bool inTheDaw = state.range(0) != 0, transportRuns = state.range(1) != 0;
    standin::Host host({.edition = inTheDaw ? standin::Edition::Daw : standin::Edition::Standalone});
    ext_main(nullptr);
    // Both buffers are declared before the box, so they outlive it: locals are destroyed in
    // reverse order.
    const standin::SampleBuffer sound("sound", {std::vector<float>(kFrames)});
    const standin::SampleBuffer display("display", {std::vector<float>(kFrames)});
    const standin::Box box = host.makeBox("quib_mono_24~");
    standin::setTransportState({.running = transportRuns});
    host.startAudio();

    // Taken only after the setup, since boxes are made and freed on the main thread; declared
    // last, it ends before the box goes.
    const standin::ScopedRole role(standin::Role::Audio);
    // One iteration is one block of 64 frames: the chain plays first, then its result advances the
    // transport.
    for ([[maybe_unused]] auto iteration : state) standin::advanceTransport(standin::chain::play(kFrames));
}
// Four runs, one for each pairing; `range(0)` is "daw" and `range(1)` is "transport".
BENCHMARK(boxAroundTheVoice)->ArgNames({"daw", "transport"})->ArgsProduct({{0, 1}, {0, 1}});

}  // namespace

const char* const KIVO::kPatcherDescriptionText = "{}";

// Each call of the returned function makes a new `IdlePatcher`, whatever the platform.
KIVO::PatcherFactory GetPatcherFactoryFunction(KIVO::PlatformInterface* /*platform*/) {
    return []() -> KIVO::PatcherInterface* { return new IdlePatcher; };
}
