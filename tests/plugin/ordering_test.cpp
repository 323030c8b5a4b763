#include <functional>
#include <tuple>

#include "plugin_fixture.h"

namespace plugin {
namespace {

using standin::Threading;

constexpr const char* kId = "Env1/pAttack";

using Setting = std::tuple<standin::Edition, Threading, bool /*audio on*/, bool /*on the scheduler*/>;

/// Whatever the edition, the audio and the thread, one thread's calls take effect in the order made.
struct OrderingTest : testing::TestWithParam<Setting> {
    OrderingTest() {
        if (std::get<2>(GetParam())) host.startAudio();
    }

    void call(const std::function<void()>& calls) {
        std::get<3>(GetParam()) ? host.onScheduler(calls) : calls();
    }

    void set(double value) { box.set(kId, {value}); }
    void load(double value) { loadPreset(box, presetWith(kId, value)); }
    double saved() const { return savePreset(box).at(placeOf(kId)); }

    /// The attribute follows a little later, and other threads see the same.
    void expectToEndAt(double value) {
        call([&] { EXPECT_EQ(saved(), value); });
        host.advance(40);
        host.runUntil([&] { return box.number(kId) == value; });
        EXPECT_EQ(saved(), value);
    }

    PluginHost host{{.edition = std::get<0>(GetParam()), .threading = std::get<1>(GetParam())}};
    standin::Box box = host.makeVoice();
};

TEST_P(OrderingTest, ASaveHoldsWhatCameBefore) {
    call([&] {
        set(10);
        EXPECT_EQ(saved(), 10);
        load(20);
        EXPECT_EQ(saved(), 20);
    });
    expectToEndAt(20);
}

TEST_P(OrderingTest, TheLaterOfASetAndALoadWins) {
    call([&] {
        set(10);
        load(20);
    });
    expectToEndAt(20);
    call([&] {
        load(30);
        set(40);
    });
    expectToEndAt(40);
}

std::string nameOfSetting(const testing::TestParamInfo<Setting>& test) {
    const auto& [edition, threading, audioOn, onScheduler] = test.param;
    return nameOf(edition) + (threading == Threading::Stepped ? "Stepped" : "Threaded") +
           (audioOn ? "AudioOn" : "AudioOff") + (onScheduler ? "Scheduler" : "Main");
}

// With audio on, a stepped host plays no block during a save: the case of audio that stops meanwhile.
INSTANTIATE_TEST_SUITE_P(Hosts, OrderingTest,
                         testing::Combine(testing::ValuesIn(kEditions),
                                          testing::Values(Threading::Stepped, Threading::Threaded),
                                          testing::Bool(), testing::Bool()),
                         nameOfSetting);

TEST(Presets, TheHostsPresetBufferBringsEveryParameterBack) {
    PluginHost host;
    standin::Box box = host.makeVoice();
    loadReferencePatch(box, "cloud-hold");
    const nlohmann::json stored = savePreset(box);
    standin::PresetBuffer presets;
    presets.store(box);

    loadReferencePatch(box, "segment-glide");
    ASSERT_NE(savePreset(box), stored);
    presets.recall();
    host.advance(20);

    EXPECT_EQ(savePreset(box), stored);
    EXPECT_EQ(box.number("Amp/pLevel"), stored.at(placeOf("Amp/pLevel")));
}

}  // namespace
}  // namespace plugin
