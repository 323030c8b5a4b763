#pragma once

#include "modules/grain/cloud_player.h"
#include "modules/grain/overlap_player.h"
#include "modules/grain/segment_player.h"
#include "modules/module.h"

namespace KIVO::voice {

/// Plays grains out of "SoundFile" in one of three modes and draws them into "ZephViz". A mode that is not
/// chosen keeps its state and goes on from it when it is chosen again.
class GrainsModule : public Module {
public:
    GrainsModule();

    void initializeObjects() override;
    void allocateDataRefs() override;
    void perform(const Inputs& in, const Outputs& out, size_t frames) override {
        kode_05_perform(in, out, frames);
    }

private:
    void kode_05_perform(const Inputs& in, const Outputs& out, size_t frames);
    void bindViews() override;
    void recover() override;

    static bool sidesAlike(const Inputs& in, size_t frames);
    GrainDisplay advanceDisplay(const Signal& envelope, size_t frames);
    GrainSide describeSide(const Inputs& in, Side side, Signal& step, LazyDraws& levelDraws, size_t frames);

    Float32View sound_, display_;
    RandomStream levelGenerator_, pitchGenerator_, directionGenerator_;
    Stereo<OverlapPlayer> overlap_;
    Stereo<CloudPlayer> cloud_;
    Stereo<SegmentPlayer> segment_;
    Stereo<double> lastOutput_{};
    size_t displayCounter_ = 0;  ///< Samples since the display was last due.
};

}  // namespace KIVO::voice
