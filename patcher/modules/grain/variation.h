#pragma once

#include "modules/module.h"

namespace KIVO::voice {

/// How far each side may stray, 0 to 1. It draws nothing itself: Size, Position and Grains scale their
/// random offsets by it.
class VariationModule : public Module {
public:
    VariationModule();

    void perform(const Inputs& in, const Outputs& out, size_t frames) override { render(in, out, frames); }

private:
    void render(const Inputs& in, const Outputs& out, size_t frames);
};

}  // namespace KIVO::voice
