#pragma once

#include "modules/module.h"
#include "modules/random.h"

namespace KIVO::voice {

/// Where each side starts its next grain, as a fraction of the sound: a start point, its modulation, a scan
/// that runs on from it, and a random spread, wrapped into one length of the sound.
class PositionModule : public Module {
public:
    PositionModule();

    void initializeObjects() override;
    void perform(const Inputs& in, const Outputs& out, size_t frames) override { render(in, out, frames); }

private:
    void render(const Inputs& in, const Outputs& out, size_t frames);
    void bindViews() override { bind(sound_, kSoundFile); }
    void recover() override { resetIfNotFinite(start_, scanned_[kLeft], scanned_[kRight]); }

    void basePosition(const Inputs& in, Signal& base, size_t frames);
    void scanSpeed(const Inputs& in, Signal& speed, size_t frames) const;
    void scan(const Inputs& in, const Signal& speed, Stereo<Signal>& scanned, size_t frames);
    bool scanInside(const Stereo<Signal>& step, double lowest, double distance, Stereo<Signal>& scanned,
                    size_t frames);

    Float32View sound_;
    RandomStream spreadGenerator_, offsetGenerator_;
    double start_ = 0;
    Stereo<double> scanned_{};
};

}  // namespace KIVO::voice
