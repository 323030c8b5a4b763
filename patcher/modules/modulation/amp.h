#pragma once

#include "modules/module.h"

namespace KIVO::voice {

/// The output stage: the filtered grains times the first envelope and a level in decibels.
class AmpModule : public Module {
public:
    AmpModule();

    void perform(const Inputs& in, const Outputs& out, size_t frames) override { render(in, out, frames); }

private:
    void render(const Inputs& in, const Outputs& out, size_t frames);
};

}  // namespace KIVO::voice
