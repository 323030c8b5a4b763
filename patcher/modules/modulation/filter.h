#pragma once

#include <array>

#include "modules/modulation/svf_stage.h"
#include "modules/module.h"

namespace KIVO::voice {

/// Two state-variable stages in series. They share one modulated cutoff, the second shifted by pWidth.
class FilterModule : public Module {
public:
    FilterModule();

    void perform(const Inputs& in, const Outputs& out, size_t frames) override {
        kode_03_perform(in, out, frames);
    }

private:
    void kode_03_perform(const Inputs& in, const Outputs& out, size_t frames);
    void recover() override;

    void modulateCutoff(const Inputs& in, Stereo<Signal>& cutoff, size_t frames);

    double basePitch_ = 0;
    Stereo<double> smoothedLfo_{};
    Stereo<double> lastPitch_{};  ///< Of stage 1's cutoff. Stage 2 stays on it while stage 1 is off.
    std::array<SvfStage, 2> stages_;
};

}  // namespace KIVO::voice
