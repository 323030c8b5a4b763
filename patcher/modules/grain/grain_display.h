#pragma once

#include <cstddef>

#include "modules/buffer_access.h"
#include "modules/pass_signal.h"

namespace KIVO::voice {

/// One pass's view of "ZephViz", where a voice shows up to two left heads once every 100 samples: their
/// levels in frames 2 × slot and 2 × slot + 1, and their positions 32 frames further on.
class GrainDisplay {
public:
    static constexpr size_t kInterval = 100;
    static constexpr size_t kHeads = 2;
    static_assert(kPassFrames <= kInterval, "a pass is drawn at most once");

    /// Nothing is due.
    GrainDisplay() = default;

    /// Due at `frame` of this pass, where the first envelope stands at `envelope`.
    GrainDisplay(Float32Buffer& buffer, double slot, size_t frame, double envelope)
        : buffer_(&buffer), slot_(slot), frame_(frame), envelope_(envelope) {}

    bool isDue() const { return buffer_ != nullptr; }
    size_t frame() const { return frame_; }

    /// Only when due. `window` scales the level shown.
    void show(size_t head, double position, double window = 1) const {
        const double index = 2 * slot_ + static_cast<double>(head);
        poke_default(*buffer_, window * envelope_, index);
        poke_default(*buffer_, position, kPositionsStart + index);
    }

private:
    static constexpr double kPositionsStart = 32;

    Float32Buffer* buffer_ = nullptr;
    double slot_ = 0;
    size_t frame_ = 0;
    double envelope_ = 0;
};

}  // namespace KIVO::voice
