#pragma once

#include <optional>
#include <string>
#include <vector>

#include "standin.h"

namespace render {

/// One `--set`.
struct Setting {
    double seconds = 0;
    std::string id;
    double value = 0;
    std::string text;  ///< As given.
};

struct Note {
    double pitch = 0;
    double velocity = 1;
    double hold = 2;     ///< Seconds.
    double seconds = 3;  ///< The length of the render.
};

/// The command line. Every number has been checked; no file has been opened.
struct Options {
    std::optional<std::string> output;
    std::optional<std::string> sound;
    std::optional<std::string> preset;
    std::optional<std::string> controls;
    std::optional<std::string> savePreset;
    std::optional<std::string> saveDisplay;
    std::vector<Setting> settings;  ///< By time, and then in the order given.
    Note note;
    double rate = 48000;
    long block = 64;
    standin::Edition edition = standin::Edition::Standalone;
    bool probe = false;
    bool list = false;
};

/// Nothing when the help was asked for, and has been printed. An error's text names the option.
std::optional<Options> parseOptions(int count, const char* const* words);

}  // namespace render
