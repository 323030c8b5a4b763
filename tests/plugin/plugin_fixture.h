#pragma once

// The built library in the stand-in, reached only as a host reaches it.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "driver/dictionary_json.h"
#include "embedded_description.h"
#include "reference_renders.h"
#include "standin.h"

namespace plugin {

namespace velm = lumo::velm;

inline constexpr const char* kClassName = "quib_mono_24~";
inline constexpr std::array kEditions{standin::Edition::Standalone, standin::Edition::Daw};

enum Inlet : size_t { Trigger, Gate, Pitch, Velocity, Lfo };

/// A host that has loaded the plug-in.
class PluginHost : public standin::Host {
public:
    explicit PluginHost(const standin::HostOptions& options = {}) : Host(options) {
        loadPlugin(PACKAGE_FOLDER, kClassName);
    }

    standin::Box makeVoice(const standin::Atoms& arguments = {}, standin::BlockHooks hooks = {}) {
        return makeBox(kClassName, arguments, std::move(hooks));
    }
};

inline std::string nameOf(standin::Edition edition) {
    return edition == standin::Edition::Daw ? "Daw" : "Standalone";
}

inline void loadPreset(standin::Box& box, const nlohmann::json& preset) {
    box.setValue(standin::dictionaryFromJson(preset).get());
}

inline nlohmann::json savePreset(const standin::Box& box) {
    return standin::dictionaryToJson(box.value().get());
}

/// Where a preset tree holds a parameter's number.
inline nlohmann::json::json_pointer placeOf(const std::string& id) {
    const bool inAModule = id.find('/') != std::string::npos;
    return nlohmann::json::json_pointer((inAModule ? "/__sps/" : "/") + id + "/value");
}

/// A preset of one parameter.
inline nlohmann::json presetWith(const std::string& id, double value) {
    nlohmann::json preset;
    preset[placeOf(id)] = value;
    return preset;
}

/// A parameter as the plug-in describes it to a host. Link `quib_description` to use these.
struct ParameterRange {
    std::string id;
    double minimum, maximum, initial;

    bool isNoteControl() const { return id.find('/') == std::string::npos; }
    /// Within the range, or at a start-up value below it.
    bool holds(double value) const { return (value >= minimum && value <= maximum) || value == initial; }
};

/// Every parameter that a box has an attribute for.
inline const std::vector<ParameterRange>& parameterRanges() {
    static const std::vector<ParameterRange> all = [] {
        const nlohmann::json description = nlohmann::json::parse(KIVO::kPatcherDescriptionText);
        std::vector<ParameterRange> ranges;
        for (const nlohmann::json& parameter : description.at("parameters")) {
            if (parameter.at("visible")) {
                ranges.push_back({parameter.at("paramId"), parameter.at("minimum"), parameter.at("maximum"),
                                  parameter.at("initialValue")});
            }
        }
        return ranges;
    }();
    return all;
}

/// The sound of the reference renders.
inline standin::Sound referenceSound() {
    return standin::readSound(fixtures::renderPath("sound.wav"));
}

/// Sets a box up as for the reference render of that name; with the reference sound, it is audible.
inline void loadReferencePatch(standin::Box& box, const std::string& name) {
    loadPreset(box, nlohmann::json::parse(std::ifstream(fixtures::renderPath(name + ".json"))));
    for (const char* id : {"Grains/pFileSR", "Position/pFileSR"}) box.set(id, {fixtures::kSoundRate});
}

/// Hooks that strike a note anew in every block, so that a box sounds whenever it can.
inline standin::BlockHooks playingNotes() {
    return {.before = [](const standin::Signals& signals) {
        for (const Inlet inlet : {Gate, Velocity, Lfo})
            std::fill_n(signals.inputs[inlet], signals.frames, 1.0);
        signals.inputs[Trigger][0] = 1;
    }};
}

/// How many of a box's blocks were silent because another thread kept its engine. The library keeps the
/// count outside the class, where a host that loaded it finds it by name.
inline long silencedBlocks(const standin::Box& box) {
    using Count = long(void* box);
    static Count* const count = [] {
        void* library = dlopen(PACKAGE_FOLDER "/externals/quib_mono_24~.so", RTLD_NOW | RTLD_NOLOAD);
        return library ? reinterpret_cast<Count*>(dlsym(library, "kivo_silenced_blocks")) : nullptr;
    }();
    if (!count) throw std::runtime_error("the library has not been loaded");
    return count(box.object());
}

}  // namespace plugin
