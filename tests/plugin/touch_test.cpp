#include <functional>
#include <optional>
#include <string>

#include "plugin_fixture.h"
#include "realtime_probe.h"

namespace plugin {
namespace {

using test_support::RealtimeProbe;
using test_support::RealtimeViolations;

constexpr const char* kId = "Amp/pLevel";

/// A host reads a touched attribute at once, on the touching thread, as its inspector does to show it, and
/// lends its getter no atoms to fill. Whichever thread sets it or loads it, that read gives the value just
/// set, and the blocks that apply it, and in which the patcher tells of the change, still allocate nothing.
TEST(Touches, ReadTheValueThatWasJustSetInBothEditionsAndOnEveryThread) {
    for (const standin::Edition edition : kEditions) {
        std::optional<RealtimeProbe> probe;
        RealtimeViolations violations;
        const standin::BlockHooks watch{
            .before = [&](const standin::Signals&) { probe.emplace(); },
            .after = [&](const standin::Signals&) { violations += probe->violations(); }};
        PluginHost host({.edition = edition});
        standin::Box box = host.makeVoice({}, watch);
        host.startAudio();
        host.processBlock(64);

        const std::pair<const char*, std::function<void(const std::function<void()>&)>> threads[] = {
            {"main", [](const std::function<void()>& set) { set(); }},
            {"scheduler", [&](const std::function<void()>& set) { host.onScheduler(set); }},
            {"audio", [&](const std::function<void()>& set) { host.onAudio(set); }},
        };
        double value = -40;
        for (const auto& [thread, onThread] : threads) {
            for (const bool asPreset : {false, true}) {
                value += 7;
                const long touches = box.touches(kId);
                onThread([&] {
                    asPreset ? loadPreset(box, presetWith(kId, value)) : void(box.set(kId, {value}));
                });
                violations = {};
                for (int block = 0; block < 4; ++block) host.processBlock(64);
                host.advance(40);
                const std::string where = nameOf(edition) + ", " + thread + (asPreset ? ", preset" : ", set");
                // The stand-alone edition tells the host only of the changes that it did not make itself.
                if (asPreset) {
                    EXPECT_GT(box.touches(kId), touches) << where;
                }
                if (box.touches(kId) > touches) {
                    EXPECT_EQ(box.readOnTouch(kId), standin::Atoms{value}) << where;
                }
                if (RealtimeProbe::isAvailable()) {
                    EXPECT_EQ(violations, RealtimeViolations{}) << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace plugin
