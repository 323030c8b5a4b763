#pragma once

#include <memory>
#include <string>
#include <vector>

#include "state/patcher_state.h"

namespace KIVO {

struct NamedPresetEntry {
    std::string name;
    std::shared_ptr<PatcherState> preset;
};

/// Presets read from a text like `[{"name": "Pad", "preset": {...}}, ...]`.
class PresetList {
public:
    /// Throws the JSON library's exceptions for a text of another shape, and what
    /// `convertJSONObjToPreset` throws.
    explicit PresetList(const std::string& json);

    size_t size() const { return entries_.size(); }

    /// A copy made by `copyPreset`, and so without texts; null when there is no such preset.
    std::unique_ptr<PatcherState> presetAtIndex(size_t index) const;
    std::unique_ptr<PatcherState> presetWithName(const std::string& name) const;

    /// Empty for an index out of range.
    std::string presetNameAtIndex(size_t index) const { return index < size() ? entries_[index]->name : ""; }

private:
    std::vector<std::shared_ptr<NamedPresetEntry>> entries_;
};

}  // namespace KIVO
