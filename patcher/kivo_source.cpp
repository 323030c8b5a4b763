// The voice's life: how it is put together, and how it plays a block.

#include "kivo_source.h"

#include "modules/grain/grains.h"
#include "modules/grain/pitch.h"
#include "modules/grain/position.h"
#include "modules/grain/shape.h"
#include "modules/grain/size.h"
#include "modules/grain/variation.h"
#include "modules/modulation/amp.h"
#include "modules/modulation/envelope.h"
#include "modules/modulation/filter.h"
#include "modules/modulation/lfo.h"

namespace KIVO {

using namespace voice;

namespace {

/// [audio] The wires carry one pass and nothing from one block to the next, so the voices that a thread
/// plays can share one set, which stays in that core's cache. One set a thread, as boxes play on several;
/// a thread's first block makes its set.
kivomatic::Wires& threadWires() {
    thread_local kivomatic::Wires wires;
    return wires;
}

}  // namespace

/// The eleven modules in one allocation, so that a block finds their state side by side.
struct kivomatic::ModuleSet {
    std::array<Module*, kNumModules> inClassOrder() {
        return {&amp, &env1, &filter, &env2, &grains, &pitch, &lfo, &position, &size, &shape, &variation};
    }

    KIVOSubpatcher_29 amp;
    KIVOSubpatcher_30 env1{"Env1", EnvelopeModule::Tail::TwiceAsFast};
    KIVOSubpatcher_31 filter;
    KIVOSubpatcher_32 env2{"Env2", EnvelopeModule::Tail::Plain};
    KIVOSubpatcher_33 grains;
    KIVOSubpatcher_34 pitch;
    KIVOSubpatcher_35 lfo;
    KIVOSubpatcher_36 position;
    KIVOSubpatcher_37 size;
    KIVOSubpatcher_38 shape;
    KIVOSubpatcher_39 variation;
};

kivomatic::kivomatic() : TablePatcher("", kParameters, kNumVoiceInputs, kNumVoiceOutputs) {}

kivomatic::~kivomatic() = default;

void kivomatic::initialize() {
    createDataRefs();
    setState();
    wireModules(threadWires());
    findNoteFollowers();
    findLfoListeners();
    initializeObjects();
    allocateDataRefs();
    startup();
}

void kivomatic::setState() {
    moduleSet_ = std::make_unique<ModuleSet>();
    modules_ = moduleSet_->inClassOrder();
    for (const auto& module : modules_) {
        module->linkEngineAndParent(getEngine(), this);
        module->initialize();
        module->assignParameterOffset(getParameterOffset(module));
        adoptParameters(*module);
    }
}

void kivomatic::wireModules(Wires& wires) {
    wires_ = &wires;
    const auto signalOf = [&wires](Wire wire) { return &wires[wire]; };
    for (size_t turn = 0; turn < playingOrder_.size(); ++turn) {
        const Step& step = kRouting[turn];
        WiredModule& wired = playingOrder_[turn];
        wired.module = modules_[step.module];
        std::transform(step.inputs.begin(), step.inputs.end(), wired.in.signals.begin(), signalOf);
        std::transform(step.outputs.begin(), step.outputs.end(), wired.out.signals.begin(), signalOf);
    }
}

void kivomatic::initializeObjects() {
    for (const auto& module : modules_) module->initializeObjects();
}

ParameterIndex kivomatic::getParameterOffset(const BaseInterface* module) const {
    ParameterIndex offset = std::size(kParameters);
    for (const auto& candidate : modules_) {
        if (!candidate) break;
        if (candidate == module) return offset;
        offset += candidate->getNumParameters();
    }
    return 0;
}

// Every parameter goes through its setter once, which clamps it and tells the host. The note controls come
// last, so that the modules' copies end up equal to them.
void kivomatic::startup() {
    updateTime(getEngine()->getCurrentTime());
    StartupQueue queue;
    for (const auto& module : modules_) module->startup(queue);
    getEngine()->scheduleClockEvent(this, kStartupClock, currentTime());
    for (size_t row = 0; row < std::size(kParameters); ++row) queue.push(row, 0);

    queue.sort();
    for (ParameterIndex index : queue.startupParameterIndices) {
        getEngine()->scheduleParameterChange(index, getParameterValue(index), 0);
    }
}

void kivomatic::prepareToProcess(double sampleRate, size_t maxBlockSize, bool force) {
    if (force || sampleRate != getSampleRate() || maxBlockSize != getMaxBlockSize()) {
        transport_.prepare(maxBlockSize);
    }
    TablePatcher::prepareToProcess(sampleRate, maxBlockSize, force);
    for (const auto& module : modules_) module->prepareToProcess(sampleRate, maxBlockSize, force);
}

void kivomatic::process(const double* const* inputs, size_t numInputs, double* const* outputs,
                        size_t numOutputs, size_t frames) {
    updateTime(getEngine()->getCurrentTime());
    moduleSet_->lfo.setHeard(isLfoHeard());
    if (Wires& wires = threadWires(); &wires != wires_) wireModules(wires);
    const std::span<Signal> wires = *wires_;
    processInPasses({{inputs, numInputs}, {outputs, numOutputs}, frames}, wires.subspan(TriggerIn),
                    wires.subspan(OutL));
    for (const auto& module : modules_) module->finishBlock(currentTime(), frames);
    globaltransport_finishBlock();
}

// The ports are wires of the voice, to which the modules are connected already.
void kivomatic::perform(const Inputs& /*in*/, const Outputs& /*out*/, size_t frames) {
    for (size_t turn = 0; turn < playingOrder_.size(); ++turn) performTurn(turn, frames);
}

void kivomatic::performTurn(size_t turn, size_t frames) {
    if (kRouting[turn].module == Shape) {
        Wires& wires = *wires_;
        wires[LFOModLPlusTrigger].compute(frames,
                                          [&](auto i) { return wires[LFOModL][i] + wires[TriggerIn][i]; });
    }
    const WiredModule& wired = playingOrder_[turn];
    wired.module->perform(wired.in, wired.out, frames);
}

PatcherInterface* createkivomatic() {
    return new kivomatic;
}

}  // namespace KIVO

KIVO::PatcherFactory GetPatcherFactoryFunction(KIVO::PlatformInterface* platform) {
    KIVO::Platform::instance() = platform;
    return &KIVO::createkivomatic;
}
