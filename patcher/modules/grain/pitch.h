#pragma once

#include "modules/module.h"
#include "modules/random.h"

namespace KIVO::voice {

/// The playback rate of each side: 1 is the sound's own speed, 2 an octave higher.
class PitchModule : public Module {
public:
    PitchModule();

    void initializeObjects() override { noteOffset_.seed(); }
    void perform(const Inputs& in, const Outputs& out, size_t frames) override { render(in, out, frames); }

private:
    void render(const Inputs& in, const Outputs& out, size_t frames);

    TriggeredDraw noteOffset_;
};

}  // namespace KIVO::voice
