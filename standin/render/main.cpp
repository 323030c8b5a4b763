#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <list>
#include <optional>
#include <string>

#include "player.h"
#include "preset_file.h"
#include "warning.h"

namespace render {
namespace {

/// -100 dBFS. The start-up values give far less, but not exactly nothing.
constexpr double kSilence = 1e-5;

/// Every file that is asked for. All are opened before the render and take their places after it.
class Outputs {
public:
    /// Null for a file that is not asked for.
    OutputFile* open(const std::optional<std::string>& name) {
        if (!name) return nullptr;
        OutputFile& added = files_.emplace_back(*name);
        for (const OutputFile& other : files_) {
            if (&other != &added && added.collidesWith(other)) added.fail("it is named for two outputs");
        }
        return &added;
    }

    void commit() {
        for (OutputFile& file : files_) file.commit();
    }

private:
    std::list<OutputFile> files_;
};

struct Summary {
    double seconds;
    double peak;
    std::array<double, 2> sidePeaks;  ///< Left, right.
    long soundChannels;
    double secondsTaken;
};

Summary renderInto(OutputFile& file, Player& player, const Options& options) {
    const std::unique_ptr<Controls> controls = makeControls(options);
    Progress progress(controls->frames());
    Recorder recorder(file, options.probe, options.rate, controls->frames());
    player.play(*controls, recorder, progress);
    recorder.finish();
    return {static_cast<double>(controls->frames()) / options.rate,
            recorder.peak(),
            {recorder.peak(0), recorder.peak(1)},
            player.soundChannels(),
            progress.elapsedSeconds()};
}

void writeDisplay(OutputFile& file, const standin::Sound& display) {
    WavWriter writer(file, {1, false, display.sampleRate, display.frames()});
    writer.write(display.samples);
    writer.finish();
}

void complain(const std::string& text) {
    std::cerr << "velm-render: " << text << '\n';
}

void warnOfUselessOutput(double peak, const Options& options) {
    const std::string hint = options.preset ? "" : "; the voice's start-up values are, so try --preset";
    if (!std::isfinite(peak)) warn("the output is not finite");
    if (peak < kSilence) warn("the output is silent" + hint);
}

/// A file of floats holds it, but a player or a conversion to whole numbers clips it.
void warnOfPeakAboveFullScale(const std::string& name, double peak) {
    if (!(peak > 1) || !std::isfinite(peak)) return;
    warn(name + printed(" goes past full scale, by %.1f dB at its peak, and clips where it is played; "
                        "Amp/pLevel lowers it",
                        20 * std::log10(peak)));
}

/// ", right side silent" and the like, or nothing when both sides sound or neither does.
std::string silentSide(const Summary& summary) {
    const auto [left, right] = summary.sidePeaks;
    if ((left < kSilence) == (right < kSilence)) return "";
    std::string said = left < kSilence ? ", left side silent" : ", right side silent";
    if (summary.soundChannels == 1) {
        said += " (the sound has one channel: set Grains/pStereoOn 0 to hear it on both sides)";
    }
    return said;
}

void report(const std::string& name, const Summary& summary) {
    std::printf("%s: %.3f s, peak %.4g (%.1f dBFS)%s, %.1f times real time\n", name.c_str(), summary.seconds,
                summary.peak, 20 * std::log10(summary.peak), silentSide(summary).c_str(),
                summary.seconds / summary.secondsTaken);
}

void run(const Options& options) {
    Player player(options);
    Outputs outputs;
    OutputFile* soundFile = outputs.open(options.output);
    OutputFile* presetFile = outputs.open(options.savePreset);
    OutputFile* displayFile = outputs.open(options.saveDisplay);

    const Summary summary = soundFile ? renderInto(*soundFile, player, options) : Summary{};
    if (displayFile) writeDisplay(*displayFile, player.display());
    if (presetFile) writePreset(*presetFile, player.preset());
    outputs.commit();

    if (options.list) player.listParameters();
    for (const standin::ConsoleLine& line : standin::takeConsoleLines()) complain("console: " + line.text);
    if (!options.output) return;
    warnOfUselessOutput(summary.peak, options);
    warnOfPeakAboveFullScale(*options.output, summary.peak);
    report(*options.output, summary);
}

}  // namespace
}  // namespace render

int main(int count, char** words) {
    // A file that outgrows the user's limit is then an error like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        if (const auto options = render::parseOptions(count, words)) render::run(*options);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        render::complain(error.what());
        return EXIT_FAILURE;
    }
}
