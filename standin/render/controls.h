#pragma once

#include <array>
#include <memory>

#include "options.h"

namespace render {

enum Inlet { Trigger, Gate, Pitch, Velocity, Lfo, InletCount };

using Inlets = std::array<double*, InletCount>;

/// What is played into the box's five inlets.
class Controls {
public:
    virtual ~Controls() = default;

    /// The length of the render.
    virtual long frames() const = 0;

    /// Makes the vectors hold the next block. They are the same in every call, and keep their contents;
    /// no block is longer than the first.
    virtual void next(const Inlets& inlets, long frames) = 0;
};

/// The controls file when there is one, and otherwise the note.
std::unique_ptr<Controls> makeControls(const Options& options);

}  // namespace render
