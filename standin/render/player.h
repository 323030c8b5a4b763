#pragma once

#include <string>
#include <vector>

#include "controls.h"
#include "options.h"
#include "progress.h"
#include "recorder.h"
#include "standin.h"

namespace render {

/// One box of the plug-in in a stepped host.
class Player {
public:
    /// Binds the sound and applies the preset, the sound's rate and the settings for time 0. No block runs.
    explicit Player(const Options& options);

    /// Plays the controls from frame 0 to their end, applying the later settings, and stops audio.
    void play(Controls& controls, Recorder& recorder, Progress& progress);

    standin::Dictionary preset() const { return box_.value(); }
    standin::Sound display() const { return display_.read(); }
    /// Of the sound that the box plays.
    long soundChannels() const { return soundChannels_; }

    /// Prints a line for each parameter, once idle blocks have brought the attributes up to date.
    void listParameters();

private:
    static constexpr const char* kSoundBuffer = "velm-render-sound";
    static constexpr const char* kDisplayBuffer = "velm-render-display";

    void bindSound();
    void applySettingsUpTo(double seconds);
    /// Of those that the render of that many frames came to an end before.
    void warnOfUnappliedSettings(long frames) const;

    const Options& options_;
    standin::Host host_;
    standin::SampleBuffer sound_{kSoundBuffer};
    standin::SampleBuffer display_{kDisplayBuffer};
    standin::Box box_;
    std::vector<std::string> parameters_;
    size_t nextSetting_ = 0;
    long soundChannels_ = 0;
};

}  // namespace render
