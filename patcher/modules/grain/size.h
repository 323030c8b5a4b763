#pragma once

#include "modules/module.h"
#include "modules/random.h"
#include "modules/semitone_factors.h"

namespace KIVO::voice {

/// The grain length of each side, as a fraction of the sound.
class SizeModule : public Module {
public:
    SizeModule();

    void initializeObjects() override {
        seedAfresh(generator_);
        factors_.restart();
    }
    void perform(const Inputs& in, const Outputs& out, size_t frames) override { render(in, out, frames); }

private:
    void render(const Inputs& in, const Outputs& out, size_t frames);

    RandomStream generator_;
    SemitoneFactors factors_;  ///< Of the two sides together.
};

}  // namespace KIVO::voice
