/*
 * Runs one plug-in box through a render, block by block. Construction loads the plug-in, refuses
 * unknown settings, applies the preset and binds the sound; play() then applies the settings that
 * are due, fills the inlets, runs the host and hands the outlets to the recorder, once for each
 * block. nextSetting_ carries the place in the settings from the constructor through play() to the
 * closing warnings, so the settings have to be in order of time.
 */
#include "player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "default_sound.h"
#include "input_file.h"
#include "preset_file.h"
#include "warning.h"

namespace render {
namespace {

constexpr const char* kPlugin = "quib_mono_24~";
constexpr long kDisplayFrames = 66;
/// Longer than the plug-in takes to report a change.
constexpr double kSettlingMilliseconds = 100;

standin::Box makeBox(standin::Host& host, const Options& options) {
    host.configureAudio({options.rate, options.block});
    // The package is found beside the running executable, whatever the working directory is.
    host.loadPlugin(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "package", kPlugin);
    return host.makeBox(kPlugin);
}

/// The visible attributes that hold a number, in the order of their names.
std::vector<std::string> parameterIds() {
    // A class that can't be described gives an empty list, and then no setting passes the
    // constructor's test.
    const standin::ClassInfo type = standin::describeClass(kPlugin).value_or(standin::ClassInfo{});
    std::vector<std::string> ids;
    for (const auto& [name, attribute] : type.attributes) {
        if (attribute.type != "symbol" && !(attribute.flags & lumo::velm::attribute_hidden)) {
            ids.push_back(name);
        }
    }
    return ids;
}

standin::Sound readSoundFile(const std::string& name) {
    requireInputFile(name);
    standin::Sound sound = standin::readSound(name);
    if (sound.frames() == 0) warn(name + " holds no sound: it has no frames, or the file was cut short");
    return sound;
}

/// The voice holds a sound's rate up to a limit of its own, and plays a sound above it as if it were at it.
void warnOfRateAboveTheVoice(const std::string& name, double rate, double held) {
    // A rate of 96000 held at 48000 has a ratio of 2: 12 * log2(2) is 12 semitones low, and 2
    // times as slow.
    if (held >= rate) return;
    warn(name +
         printed(" is at %.10g Hz, above the voice's limit of %.10g Hz: it plays %.1f semitones low and "
                 "%.3g times as slow; resample it to %.10g Hz or less",
                 rate, held, 12 * std::log2(rate / held), rate / held, held));
}

}  // namespace

// The options are kept by reference and must outlive the player.
Player::Player(const Options& options)
    : options_(options),
      host_({options.edition}),
      box_(makeBox(host_, options)),
      parameters_(parameterIds()) {
    for (const Setting& setting : options.settings) {
        if (!std::binary_search(parameters_.begin(), parameters_.end(), setting.id)) {
            throw std::runtime_error("--set " + setting.id + ": no such parameter; see --list");
        }
    }
    // The order decides which value stands: bindSound() sets the sound's rate over whatever the
    // preset holds, and the settings for time 0 come last and override both.
    if (options.preset) box_.setValue(readPreset(*options.preset, parameters_).get());
    bindSound();
    if (options.saveDisplay) {
        display_.assign({std::vector<float>(kDisplayFrames), 1, options.rate});
        box_.set("ZephViz", {kDisplayBuffer});
    }
    applySettingsUpTo(0);
}

void Player::play(Controls& controls, Recorder& recorder, Progress& progress) {
    host_.startAudio({options_.rate, options_.block});
    Inlets inlets;
    Outlets outlets;
    // The vectors are sure to hold a whole block only once audio has started, so their addresses
    // are taken after startAudio().
    for (size_t i = 0; i < inlets.size(); ++i) inlets[i] = box_.input(i).data();
    for (size_t i = 0; i < outlets.size(); ++i) outlets[i] = box_.output(i).data();

    const long total = controls.frames();
    for (long frame = 0; frame < total; frame += options_.block) {
        // The last block may be shorter: 1000 frames in blocks of 64 end with one of 40.
        const long frames = std::min(options_.block, total - frame);
        progress.reach(frame);
        // A setting waits for the first block that begins at or after its time. At 48000 Hz in
        // blocks of 64, one for 0.001 s, which is frame 48, is applied at frame 64.
        applySettingsUpTo(static_cast<double>(frame) / options_.rate);
        controls.next(inlets, frames);
        host_.processBlock(frames);
        recorder.add(outlets, frames);
    }
    host_.stopAudio();
    warnOfUnappliedSettings(total);
}

void Player::listParameters() {
    host_.advance(kSettlingMilliseconds);
    for (const std::string& id : parameters_) {
        char digits[32];
        // Without a precision, to_chars gives the fewest digits that read back to the same number,
        // and it ignores the locale.
        const char* end =
            std::to_chars(digits, std::end(digits), box_.number(id), std::chars_format::general).ptr;
        std::cout << id << '=' << std::string_view(digits, end - digits) << '\n';
    }
    // The flush brings out a write error, such as a full disk, while it can still be reported.
    if (!std::cout.flush()) throw std::runtime_error("--list: the standard output can't be written");
}

void Player::bindSound() {
    standin::Sound sound = options_.sound ? readSoundFile(*options_.sound) : defaultSound();
    for (const char* id : {"Grains/pFileSR", "Position/pFileSR"}) box_.set(id, {sound.sampleRate});
    if (options_.sound) {
        // Reading the attribute back shows the rate that the voice holds, which is lower than the
        // sound's own when the limit applies.
        warnOfRateAboveTheVoice(*options_.sound, sound.sampleRate, box_.number("Grains/pFileSR"));
    }
    soundChannels_ = sound.channels;
    sound_.assign(std::move(sound));
    box_.set("SoundFile", {kSoundBuffer});
}

// The index only moves forward, so no setting is applied twice. Of two for the same parameter and
// time, the later in the list stands.
void Player::applySettingsUpTo(double seconds) {
    const std::vector<Setting>& settings = options_.settings;
    for (; nextSetting_ < settings.size() && settings[nextSetting_].seconds <= seconds; ++nextSetting_) {
        box_.set(settings[nextSetting_].id, {settings[nextSetting_].value});
    }
}

void Player::warnOfUnappliedSettings(long frames) const {
    // As the last line gives the render's length.
    const std::string length = printed("%.3f s", static_cast<double>(frames) / options_.rate);
    for (size_t i = nextSetting_; i < options_.settings.size(); ++i) {
        const Setting& setting = options_.settings[i];
        // With 1000 frames in blocks of 64 the last block begins at 960: a setting at frame 970
        // falls inside it, one at frame 1000 lies after the end.
        const bool afterTheEnd = setting.seconds * options_.rate >= static_cast<double>(frames);
        warn("--set " + setting.text + " is never applied: " +
             (afterTheEnd ? "the render is only " + length + " long"
                          : "it falls in the render's last block, and a change waits for a block to begin"));
    }
}

}  // namespace render
