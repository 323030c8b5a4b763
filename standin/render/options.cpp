/*
 * Turns the command line into checked `Options`. Each option is declared with a callback that
 * parses its text and stores the result straight into the structure, so parsing fills it as it
 * goes. Limits that involve several options are tested once everything has been read, and the
 * settings are then put in order of time. A bad value ends in an exception whose text names the
 * option; a request for help ends in an empty result.
 */
#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace render {
namespace {

constexpr long kHighestRate = 10'000'000;
// 1,048,576 frames.
constexpr long kLongestBlock = 1 << 20;
/// Up to here a count of frames is exact as a double.
constexpr double kMostFrames = 0x1p53;

void require(bool holds, const std::string& option, const std::string& complaint) {
    if (!holds) throw std::runtime_error(option + ": " + complaint);
}

/// In decimal: `strtod` alone would also read "0x40" as 64.
double parseNumber(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    const bool isDecimal = text.find_first_of("xX") == std::string::npos;
    // The end pointer must reach the terminator, so "3s" is refused. Empty text would pass that
    // test and needs its own, and `isfinite` refuses "inf", "nan" and numbers too large for a
    // double, such as "1e999".
    require(!text.empty() && *end == '\0' && isDecimal && std::isfinite(number), option,
            '"' + text + "\" is not a number");
    return number;
}

/// The library's own conversion would read "064" as octal.
long parseBlock(const std::string& text) {
    const double frames = parseNumber("--block", text);
    // The comparison with `floor` refuses 64.5, while "1e3" passes as 1000. The range is tested
    // first, so `lround` gets a value that fits.
    require(frames >= 1 && frames <= kLongestBlock && frames == std::floor(frames), "--block",
            "must be a whole number from 1 to " + std::to_string(kLongestBlock));
    return std::lround(frames);
}

// "1.5:Amp/pLevel=0.5" is first cut at the equals sign into "1.5:Amp/pLevel" and 0.5, and the left
// part is then cut at its colon into 1.5 seconds and the id "Amp/pLevel". Without a colon the time
// stays 0, the start of the render.
Setting parseSetting(const std::string& text) {
    // The whole argument goes into the error's text, so that one bad setting among several can be
    // told apart.
    const std::string option = "--set " + text;
    const size_t equals = text.find('=');
    require(equals != std::string::npos, option, "must read [SECONDS:]ID=NUMBER");
    Setting setting{0, text.substr(0, equals), parseNumber(option, text.substr(equals + 1)), text};
    if (const size_t colon = setting.id.find(':'); colon != std::string::npos) {
        setting.seconds = parseNumber(option, setting.id.substr(0, colon));
        setting.id.erase(0, colon + 1);
        require(setting.seconds >= 0, option, "the time must not be negative");
    }
    return setting;
}

// The variable's value at this point becomes the default in the help, rounded to a whole number so
// that it reads 48000 and not 48000.000000. A default with a fraction would be shown wrongly.
CLI::Option* addNumber(CLI::App& app, const std::string& option, const char* unit, double& number,
                       const char* help) {
    // The callback runs later, during parsing: it keeps its own copy of the option's name, but
    // only a reference to the number, which must still exist then.
    const auto take = [option, &number](const std::string& text) { number = parseNumber(option, text); };
    return app.add_option_function<std::string>(option, take, help)
        ->type_name(unit)
        ->default_str(std::to_string(std::lround(number)));
}

/// Refuses a number outside the range as the command line is read, and leaves any other text to the option's
/// own reading.
CLI::Validator between(double lowest, double highest) {
    // A stream writes the limits as 0 and 1, where `to_string` would write 0.000000 and 1.000000.
    std::ostringstream said;
    said << "from " << lowest << " to " << highest;
    const std::string range = said.str();
    const auto check = [=](const std::string& text) {
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        // Written as a negated range so that "nan", which fails every comparison, counts as
        // outside. Text such as "abc" or "0.5x" isn't wholly read, so it passes here and
        // `parseNumber` refuses it.
        const bool outside = !text.empty() && *end == '\0' && !(number >= lowest && number <= highest);
        return outside ? "must be " + range + ", not " + text : std::string();
    };
    // The help says the range in words of its own.
    return {check, ""};
}

void addFile(CLI::App& app, const std::string& option, std::optional<std::string>& file, const char* help) {
    const auto take = [option, &file](const std::string& name) {
        // An empty name would otherwise count as a file that was given, since the optional would
        // hold a value.
        require(!name.empty(), option, "the file's name is empty");
        file = name;
    };
    app.add_option_function<std::string>(option, take, help)->type_name("FILE");
}

void declare(CLI::App& app, Options& options) {
    const auto takeSettings = [&options](const std::vector<std::string>& texts) {
        // Appends in the order of the command line; `parseOptions` sorts by time afterwards.
        std::transform(texts.begin(), texts.end(), std::back_inserter(options.settings), parseSetting);
    };
    const auto takeBlock = [&options](const std::string& text) { options.block = parseBlock(text); };
    const auto takeEdition = [&options](const std::string& name) {
        require(name == "standalone" || name == "daw", "--edition", "must be standalone or daw");
        options.edition = name == "daw" ? standin::Edition::Daw : standin::Edition::Standalone;
    };

    addFile(app, "OUT.wav", options.output, "Where to write the sound");
    addFile(app, "--sound", options.sound, "The sound to play grains of; a built-in one by default");
    addFile(app, "--preset", options.preset, "A preset tree as JSON");
    // Each `--set` takes a single value. Without that limit, in "--set A=1 out.wav" the output's
    // name would be taken for a second setting.
    app.add_option_function<std::vector<std::string>>(
           "--set", takeSettings, "Set a parameter, from the start or at that time; repeatable")
        ->type_name("[SECONDS:]ID=NUMBER")
        ->allow_extra_args(false);
    addNumber(app, "--note", "N", options.note.pitch, "Pitch in semitones; 0 is the sound's own speed");
    addNumber(app, "--velocity", "V", options.note.velocity, "From 0 to 1")->check(between(0, 1));
    addNumber(app, "--hold", "S", options.note.hold, "Seconds for which the note is held");
    addNumber(app, "--seconds", "S", options.note.seconds, "The length of the render");
    addFile(app, "--controls", options.controls,
            "Trigger, Gate, Pitch, Velocity and LFO as five channels, in place of the note and its length; "
            "a file at another rate than --rate is refused");
    addNumber(app, "--rate", "HZ", options.rate, "The sample rate");
    app.add_option_function<std::string>("--block", takeBlock, "Frames in a block")
        ->type_name("N")
        ->default_str(std::to_string(options.block));
    app.add_option_function<std::string>("--edition", takeEdition, "The edition of the host")
        ->type_name("standalone|daw")
        ->default_str("standalone");
    app.add_flag("--probe", options.probe, "Write all three outlets, as 64-bit floats");
    addFile(app, "--save-preset", options.savePreset, "Write the preset as it is after the render");
    addFile(app, "--save-display", options.saveDisplay, "Write the grain display as it is after the render");
    app.add_flag("--list", options.list, "Print the parameters with their values; needs no OUT.wav");
}

// These run after parsing because they join options that may come in either order: the length in
// frames needs both `--seconds` and `--rate`. At 48000 Hz, 3 seconds are 144000 frames, while
// 0.00001 seconds round to 0 and are refused. The note's values are checked even when a controls
// file replaces them.
void check(const Options& options) {
    require(options.output || options.list, "OUT.wav", "name a file to write, or see --help");
    require(options.rate >= 1 && options.rate <= kHighestRate, "--rate",
            "must be from 1 to " + std::to_string(kHighestRate));
    require(options.note.hold >= 0, "--hold", "must not be negative");
    const double frames = std::round(options.note.seconds * options.rate);
    require(frames >= 1, "--seconds", "must be positive, and at least one frame");
    require(frames <= kMostFrames, "--seconds", "is too long");
}

}  // namespace

std::optional<Options> parseOptions(int count, const char* const* words) {
    // Declared before `app`, whose callbacks hold references into it.
    Options options;
    CLI::App app("Plays the plug-in quib_mono_24~ into a sound file, in a stand-in for Velm.", "velm-render");
    declare(app, options);
    try {
        // Help is the one outcome caught here; other parsing errors, and those thrown by the
        // callbacks, go on to the caller.
        app.parse(count, words);
    } catch (const CLI::CallForHelp& request) {
        // Prints the help; the exit code that it returns isn't needed.
        app.exit(request);
        return std::nullopt;
    }
    check(options);
    // The sort must be stable: "2:A=1", "A=5", "A=6" become "A=5", "A=6", "2:A=1", so settings for
    // the same moment keep the order in which they were given.
    std::stable_sort(options.settings.begin(), options.settings.end(),
                     [](const Setting& a, const Setting& b) { return a.seconds < b.seconds; });
    return options;
}

}  // namespace render
