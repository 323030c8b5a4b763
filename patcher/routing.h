#pragma once

// The voice's wiring, as one table.

#include <cstddef>
#include <initializer_list>
#include <iterator>

namespace KIVO::voice {

/// The class order: the order of the parameter indices, and of everything else but playing.
enum ModuleSlot {
    Amp,
    Env1,
    Filter,
    Env2,
    Grains,
    Pitch,
    LFO,
    Position,
    Size,
    Shape,
    Variation,
    kNumModules
};

// clang-format off
/// The voice's inputs, then its outputs, then what lies between the modules.
enum Wire {
    TriggerIn, GateIn, PitchIn, VelocityIn, LFOIn,
    OutL, OutR, Env1Out,
    Env2Out, LFOModL, LFOModR, LFOAmpL, LFOAmpR, LFOModLPlusTrigger, ShapeL, ShapeR, PitchL, PitchR,
    VariationL, VariationR, SizeL, SizeR, PositionL, PositionR, GrainsL, GrainsR, FilterL, FilterR,
    kNumWires
};
// clang-format on

inline constexpr size_t kNumVoiceInputs = 5, kNumVoiceOutputs = 3;

struct Step {
    ModuleSlot module;
    std::initializer_list<Wire> inputs, outputs;
};

/// In playing order. The voice itself adds up `LFOModLPlusTrigger` before Shape.
inline constexpr Step kRouting[] = {
    {Env1, {GateIn, TriggerIn, PitchIn}, {Env1Out}},
    {Env2, {GateIn, TriggerIn, PitchIn}, {Env2Out}},
    {LFO, {TriggerIn, Env2Out, LFOIn, PitchIn, VelocityIn}, {LFOModL, LFOModR, LFOAmpL, LFOAmpR}},
    {Shape, {LFOModLPlusTrigger, LFOModR, Env2Out}, {ShapeL, ShapeR}},
    {Pitch, {TriggerIn, LFOModL, LFOModR, Env2Out, PitchIn, VelocityIn}, {PitchL, PitchR}},
    {Variation, {LFOModL, LFOModR, Env2Out, VelocityIn, PitchIn}, {VariationL, VariationR}},
    {Size, {LFOModL, LFOModR, Env2Out, VariationL, VariationR, PitchIn, VelocityIn}, {SizeL, SizeR}},
    {Position,
     {TriggerIn, LFOModL, LFOModR, Env2Out, VariationL, VariationR, PitchIn, VelocityIn},
     {PositionL, PositionR}},
    {Grains,
     {TriggerIn, PitchL, PitchR, PositionL, PositionR, SizeL, SizeR, ShapeL, ShapeR, VariationL, VariationR,
      Env1Out},
     {GrainsL, GrainsR}},
    {Filter, {LFOModL, LFOModR, Env2Out, Env1Out, GrainsL, GrainsR, PitchIn, VelocityIn}, {FilterL, FilterR}},
    {Amp, {FilterL, FilterR, Env1Out, LFOAmpL, LFOAmpR, PitchIn, VelocityIn}, {OutL, OutR}},
};
static_assert(std::size(kRouting) == kNumModules);

struct Parameter {
    ModuleSlot module;
    const char* name;
};

/// What lets a module hear the LFO's wave: while each of these is 0, nobody does. A filter whose first
/// stage runs smooths the LFO whatever its depth.
inline constexpr Parameter kLfoListeners[] = {
    {Pitch, "pLFOToPitch"},         {Pitch, "pLFOToSpread"}, {Position, "pLFOToPosition"},
    {Position, "pLFOToScan"},       {Size, "pLFOToSize"},    {Shape, "pLFOToShape"},
    {Variation, "pLFOToVariation"}, {Filter, "pType1"},      {LFO, "pLFOToAmp"},
};

}  // namespace KIVO::voice
