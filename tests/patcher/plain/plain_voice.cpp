/*
 * Runs the whole model voice as a chain of modules around one shared `Context`. Making a `Patch`
 * enters each module's parameters in the context, where `set` later finds and changes them; the
 * rate, the sound and the display are handed over through the same context. `process` starts each
 * frame with fresh `Signals`, which the modules fill in turn, so whatever lasts from one frame to
 * the next lives in the patch.
 */
#include "plain_voice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "plain_grain_controls.h"
#include "plain_grains.h"
#include "plain_modulators.h"
#include "plain_module.h"
#include "plain_output.h"

namespace plain {
namespace {

/// The voice's own parameters. Only their namesakes in the modules are heard.
class NoteControls : Module {
public:
    // With an empty prefix the ids carry no slash, which is how `set` tells them from their
    // namesakes.
    explicit NoteControls(Context& context) : Module(context, "") {
        parameter("pNotePress", 0, 1);
        parameter("pNoteSlide", 0, 1);
        parameter("pNotePB", -1, 1);
    }
};

}  // namespace

struct Voice::Patch {
    Patch(std::uint64_t clock, const RandValues& rands) : context{clock, rands} {}

    // The order is that of the data: the envelopes come first because Filter and Amp read them,
    // and Amp comes last because it reads what Filter wrote. It is not the order of the members.
    void tick(Signals& s) {
        s.env1 = env1.tick(s);
        s.env2 = env2.tick(s);
        lfo.tick(s);
        shape.tick(s);
        pitch.tick(s);
        variation.tick(s);
        size.tick(s);
        position.tick(s);
        grains.tick(s);
        filter.tick(s);
        amp.tick(s);
    }

    // Has to stay the first member, since the modules below register in it while they are
    // constructed.
    Context context;
    // From here on the order of the members decides the order of the parameters.
    NoteControls noteControls{context};
    Amp amp{context, "Amp/"};
    Envelope env1{context, "Env1/", Envelope::FastTail};
    Filter filter{context, "Filter/"};
    Envelope env2{context, "Env2/", Envelope::EvenTail};
    Grains grains{context, "Grains/"};
    Pitch pitch{context, "Pitch/"};
    Lfo lfo{context, "LFO/"};
    Position position{context, "Position/"};
    Size size{context, "Size/"};
    Shape shape{context, "Shape/"};
    Variation variation{context, "Variation/"};
};

const std::vector<ParameterInfo>& Voice::parameters() {
    // Built once, from a patch that is made just to be asked. Clock and random values do not
    // matter for the infos.
    static const std::vector<ParameterInfo> all = [] {
        const Patch patch(0, {});
        std::vector<ParameterInfo> infos;
        infos.reserve(patch.context.parameters.size());
        for (const Parameter& parameter : patch.context.parameters) infos.push_back(parameter.info);
        return infos;
    }();
    return all;
}

Voice::Voice(std::uint64_t clock, const RandValues& rands) : patch_(std::make_unique<Patch>(clock, rands)) {}

// Defined here because `unique_ptr` needs the complete `Patch` to delete it.
Voice::~Voice() = default;

void Voice::prepare(double rate) {
    patch_->context.rate = rate;
}

void Voice::set(std::string_view id, double value) {
    auto& all = patch_->context.parameters;
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.info.id == id; });
    if (found == all.end()) throw std::invalid_argument("no such parameter: " + std::string(id));
    // Comes after the search, so an unknown id throws even with NaN.
    if (std::isnan(value)) return;
    found->value = limit(value, found->info.minimum, found->info.maximum);

    // The slash makes it match whole names: "/pNotePress" finds "Filter/pNotePress" but not
    // "Filter/pNotePressToFrequency". For an id with a prefix, such as "Filter/pType1", it finds
    // nothing.
    const std::string namesake = "/" + found->info.id;
    for (Parameter& other : all) {
        if (other.info.id.ends_with(namesake)) other.value = found->value;
    }
}

void Voice::setSound(const float* interleaved, size_t frames, size_t channels) {
    patch_->context.sound = {interleaved, frames, channels};
}

void Voice::setDisplay(float* interleaved, size_t frames, size_t channels) {
    patch_->context.display = {interleaved, frames, channels};
}

void Voice::process(const double* const* inputs, double* const* outputs, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        const auto in = [&](size_t channel) { return inputs[channel] != nullptr ? inputs[channel][i] : 0; };
        // The whole frame is read before any output is written, which is what lets an output share
        // an input's memory.
        Signals s{.trigger = in(0), .gate = in(1), .note = in(2), .velocity = in(3), .sync = in(4)};
        patch_->tick(s);

        const std::array<double, kOutputs> out = {s.out[Left], s.out[Right], s.env1};
        for (size_t channel = 0; channel < kOutputs; ++channel) {
            if (outputs[channel] != nullptr) outputs[channel][i] = out[channel];
        }
    }
}

}  // namespace plain
