#pragma once

#include "modules/module.h"

namespace KIVO::voice {

/// The window shape of each side, 0 to 1: where an overlapping grain has its peak, or how much of a segment
/// is crossfade.
class ShapeModule : public Module {
public:
    ShapeModule();

    void perform(const Inputs& in, const Outputs& out, size_t frames) override { render(in, out, frames); }

private:
    void render(const Inputs& in, const Outputs& out, size_t frames);
};

}  // namespace KIVO::voice
