#pragma once

#include <array>
#include <memory>
#include <vector>

#include "modules/module.h"
#include "routing.h"
#include "transport.h"

namespace KIVO::voice {
class AmpModule;
class EnvelopeModule;
class FilterModule;
class GrainsModule;
class LfoModule;
class PitchModule;
class PositionModule;
class ShapeModule;
class SizeModule;
class VariationModule;
}  // namespace KIVO::voice

namespace KIVO {

/// One monophonic granular voice: eleven modules, wired as routing.h says.
///
/// Inputs: Trigger, Gate, Pitch (semitones), Velocity, LFO. Outputs: left, right, the first envelope.
/// Its first three parameters are the note controls, which it passes on to the modules; the modules' own
/// follow in class order. The host binds two of its data references, "SoundFile" and "ZephViz".
///
/// Operations are [audio] unless marked, or listed in `PatcherInterface` as open to other threads. None takes
/// a lock. After `prepareToProcess` only `getPreset` allocates.
class kivomatic final : public voice::TablePatcher {
public:
    using KIVOSubpatcher_29 = voice::AmpModule;
    using KIVOSubpatcher_30 = voice::EnvelopeModule;
    using KIVOSubpatcher_31 = voice::FilterModule;
    using KIVOSubpatcher_32 = voice::EnvelopeModule;
    using KIVOSubpatcher_33 = voice::GrainsModule;
    using KIVOSubpatcher_34 = voice::PitchModule;
    using KIVOSubpatcher_35 = voice::LfoModule;
    using KIVOSubpatcher_36 = voice::PositionModule;
    using KIVOSubpatcher_37 = voice::SizeModule;
    using KIVOSubpatcher_38 = voice::ShapeModule;
    using KIVOSubpatcher_39 = voice::VariationModule;

    using Wires = std::array<voice::Signal, voice::kNumWires>;

    kivomatic();
    ~kivomatic() override;

    /// [main] The whole set-up. It runs once, after the engine has linked the voice to itself.
    void initialize() override;
    using TablePatcher::initialize;

    void prepareToProcess(double sampleRate, size_t maxBlockSize, bool force) override;
    void process(const double* const* inputs, size_t numInputs, double* const* outputs, size_t numOutputs,
                 size_t frames) override;

    /// Plays one row of `kRouting` for one pass. Only a benchmark has reason to call it by itself.
    void performTurn(size_t turn, size_t frames);

    voice::Module& module(voice::ModuleSlot slot) const { return *modules_[slot]; }

    /// The index of a module's first parameter; 0 for anything that is not one of the modules.
    ParameterIndex getParameterOffset(const BaseInterface* module) const;
    void sendParameter(ParameterIndex index, bool ignoreValue) override;

    /// The tree has the note controls at its top and each module's parameters under "__sps" and its name.
    void getPreset(PatcherStateInterface& preset) override;
    /// A parameter for which the tree has no number stays as it is.
    void setPreset(Milliseconds time, PatcherStateInterface& preset) override;

    DataRefIndex getNumDataRefs() const override { return voice::kNumDataRefs; }
    DataRef* getDataRef(DataRefIndex index) override;
    void processDataViewUpdate(DataRefIndex index, Milliseconds time) override;

    /// The modules hear of those transport events that change something.
    void processTempoEvent(Milliseconds time, double beatsPerMinute) override;
    void processTransportEvent(Milliseconds time, TransportState state) override;
    void processBeatTimeEvent(Milliseconds time, double beats) override;
    void processTimeSignatureEvent(Milliseconds time, int numerator, int denominator) override;
    double globaltransport_getBeatTime(Milliseconds time) const { return transport_.beatTime(clock(), time); }

    const char* resolveTag(Tag tag) const override;
    void processNumMessage(Tag tag, Tag objectId, Milliseconds time, double number) override;
    void processListMessage(Tag tag, Tag objectId, Milliseconds time, const listbase<double>& list) override;
    void processBangMessage(Tag tag, Tag objectId, Milliseconds time) override;
    void processClockEvent(Milliseconds time, ClockIndex clock, bool hasValue, double value) override;

private:
    static constexpr ClockIndex kStartupClock = 892732297;
    static constexpr voice::ParameterSpec kParameters[] = {voice::kNotePress, voice::kNoteSlide,
                                                           voice::kNotePB};

    struct WiredModule {
        voice::Module* module;
        voice::Inputs in;
        voice::Outputs out;
    };

    void createDataRefs();
    void setState();
    /// Connects the modules to `wires`.
    void wireModules(Wires& wires);
    void findNoteFollowers();
    void findLfoListeners();
    /// [audio] Whether any module takes in the LFO's wave at the current settings.
    bool isLfoHeard() const;
    void initializeObjects();
    void allocateDataRefs();
    void startup();

    void perform(const voice::Inputs& in, const voice::Outputs& out, size_t frames) override;
    void globaltransport_finishBlock() { transport_.finishBlock(); }
    /// The voice's own rows are the note controls. Each also sets its namesakes in the modules.
    void param_value_set(size_t row, double value) override;

    /// The load message, a 0, goes out to nothing: this voice has no receiver wired to it.
    void loadmess_01_message_bang() {}

    voice::Transport::Clock clock() const {
        return {getEngine()->getCurrentTime(), currentTime(), getSampleRate()};
    }

    Wires* wires_ = nullptr;  ///< Those of the thread that played the last block.
    std::array<WiredModule, voice::kNumModules> playingOrder_{};
    std::array<std::vector<ParameterIndex>, std::size(kParameters)> noteFollowers_;
    /// The values themselves, which the modules' tables keep in place for the voice's life.
    std::array<const double*, std::size(voice::kLfoListeners)> lfoListeners_{};
    voice::Transport transport_;
    std::array<DataRef, voice::kNumDataRefs> dataRefs_;
    Float32View soundFileView;
    struct ModuleSet;
    std::array<voice::Module*, voice::kNumModules> modules_{};  ///< In `moduleSet_`.
    std::unique_ptr<ModuleSet> moduleSet_;                      ///< Last, as the modules hold views.
};

/// [main] A voice that is yet to be linked and initialised. The caller owns it.
PatcherInterface* createkivomatic();

}  // namespace KIVO
