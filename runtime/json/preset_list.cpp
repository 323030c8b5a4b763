/*
 * Parses the whole text once, in the constructor, into entries that keep the order of the text.
 * Neither lookup hands out an entry's own state: both end in `presetAtIndex`, which copies into a
 * new state that the caller owns.
 */
#include "json/preset_list.h"

#include <nlohmann/json.hpp>

#include "json/json_preset.h"

namespace KIVO {

PresetList::PresetList(const std::string& json) {
    // Not const, so that a missing member reads as null.
    for (nlohmann::json& element : nlohmann::json::parse(json)) {
        NamedPresetEntry entry{element["name"].get<std::string>(), std::make_shared<PatcherState>()};
        convertJSONObjToPreset(element["preset"], *entry.preset);
        entries_.push_back(std::make_shared<NamedPresetEntry>(std::move(entry)));
    }
}

std::unique_ptr<PatcherState> PresetList::presetAtIndex(size_t index) const {
    if (index >= size()) return nullptr;
    auto copy = std::make_unique<PatcherState>();
    copyPreset(*entries_[index]->preset, *copy);
    return copy;
}

std::unique_ptr<PatcherState> PresetList::presetWithName(const std::string& name) const {
    for (size_t index = 0; index < size(); ++index) {
        // Names need not be unique; the first match in the text's order wins.
        if (entries_[index]->name == name) return presetAtIndex(index);
    }
    return nullptr;
}

}  // namespace KIVO
