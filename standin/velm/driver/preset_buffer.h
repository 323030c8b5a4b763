#pragma once

#include <vector>

#include "driver/box.h"

namespace standin {

/// [main] The host's store of presets: lines of a box, its class name, a selector and its atoms.
class PresetBuffer {
public:
    PresetBuffer();

    /// Binds the buffer to "_preset" and sends the box "preset".
    void store(Box& box);

    /// Sends every line to its box, which must still exist.
    void recall() const;

    const std::vector<OwnedAtoms>& lines() const;

    struct Lines;

private:
    Owned<Lines> lines_;
};

}  // namespace standin
