// Reading and applying presets, and the notices that go out around them.

#include "engine/engine_core.h"
#include "support/scope_exit.h"

namespace KIVO {

void EngineCore::handlePresetEvent(const PresetEvent& event) {
    if (event.type == PresetEvent::Type::Set && event.state) {
        applyPreset(event.time, *event.state);
    } else if (event.type == PresetEvent::Type::Get && event.callback) {
        // The qualified name bypasses the override in a derived class, so a request met during
        // dispatch reads the patcher directly.
        event.callback(EngineCore::getPresetSync());
    }
}

std::shared_ptr<const PatcherState> EngineCore::getPresetSync() {
    auto preset = std::make_shared<PatcherState>();
    patcher_->getPreset(*preset);
    return preset;
}

void EngineCore::setPresetSync(std::unique_ptr<PatcherState> preset) {
    // A null preset is ignored, and no notices go out.
    if (preset) applyPreset(now_, *preset);
}

void EngineCore::applyPreset(Milliseconds time, PatcherState& preset) {
    // This may run outside a block, so the flag is needed here too. It keeps a handler of the
    // notices below from dispatching events while the preset is half applied.
    const ScopedValue running(running_, true);
    const ScopedValue quiet(quiet_, true);
    sendOutgoingEvent(PresetEvent{time, PresetEvent::Type::SetBegin});
    runAndFinish([&] { patcher_->setPreset(time, preset); },
                 [&] {
                     sendOutgoingEvent(PresetEvent{time, PresetEvent::Type::SetEnd});
                 });
}

void EngineCore::presetTouched() {
    if (!quiet_) sendOutgoingEvent(PresetEvent{now_, PresetEvent::Type::Touched});
}

}  // namespace KIVO
