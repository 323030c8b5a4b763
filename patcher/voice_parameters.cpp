// What the voice adds to its parameter table: reports to the engine, the note controls and presets.

#include <algorithm>
#include <string_view>

#include "kivo_source.h"
#include "state/patcher_state_interface.h"

namespace KIVO {

using namespace voice;

namespace {

constexpr const char* kModulesKey = "__sps";

// The order in which a note control sets its namesakes, and so the order in which the host hears of them.
constexpr ModuleSlot kNoteControlOrder[] = {Variation, LFO,      Env2,   Env1, Amp,
                                            Pitch,     Position, Filter, Size, Shape};

}  // namespace

void kivomatic::findLfoListeners() {
    for (size_t n = 0; n < lfoListeners_.size(); ++n) {
        const Module& listener = module(kLfoListeners[n].module);
        ParameterIndex index = 0;
        for (size_t local = 0; local < listener.getNumParameters(); ++local) {
            if (listener.getParameterName(local) == std::string_view(kLfoListeners[n].name)) {
                index = getParameterOffset(&listener) + local;
            }
        }
        lfoListeners_[n] = findParameterValue(index);
    }
}

bool kivomatic::isLfoHeard() const {
    return std::any_of(lfoListeners_.begin(), lfoListeners_.end(),
                       [](const double* value) { return *value != 0; });
}

void kivomatic::sendParameter(ParameterIndex index, bool ignoreValue) {
    getEngine()->notifyParameterValueChanged(index, ignoreValue ? 0 : getParameterValue(index), ignoreValue);
}

void kivomatic::findNoteFollowers() {
    for (size_t row = 0; row < noteFollowers_.size(); ++row) {
        const std::string_view name = getParameterName(row);
        for (ModuleSlot slot : kNoteControlOrder) {
            const Module& follower = module(slot);
            for (size_t local = 0; local < follower.getNumParameters(); ++local) {
                if (follower.getParameterName(local) == name) {
                    noteFollowers_[row].push_back(getParameterOffset(&follower) + local);
                }
            }
        }
    }
}

// The value goes on as it came: the followers have the same range, and NaN must leave each as it was.
void kivomatic::param_value_set(size_t row, double value) {
    TablePatcher::param_value_set(row, value);
    for (ParameterIndex follower : noteFollowers_[row]) setParameterValue(follower, value, currentTime());
}

void kivomatic::getPreset(PatcherStateInterface& preset) {
    preset.add("__presetid", "kivo");
    TablePatcher::getPreset(preset);
    for (const auto& module : modules_) {
        module->getPreset(preset.getSubState(kModulesKey).getSubState(module->name()));
    }
}

// The note controls come first, so that a module's own entry wins over the copy that they pass on.
void kivomatic::setPreset(Milliseconds time, PatcherStateInterface& preset) {
    updateTime(time);
    applyPreset(preset);
    const PatcherStateInterface* modules = preset.findSubState(kModulesKey);
    if (!modules) return;
    for (const auto& module : modules_) {
        if (const PatcherStateInterface* entries = modules->findSubState(module->name())) {
            module->applyPreset(*entries);
        }
    }
}

}  // namespace KIVO
