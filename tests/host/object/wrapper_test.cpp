/*
 * Checks the box as a whole: how the runtime's texts reach the console, how the box presents
 * itself to the host's parameter system, and what remains when it goes. The last two tests destroy
 * a box with work still outstanding and make a constructor throw; both then let time pass, so that
 * a leftover timer would have its chance to fire.
 */
#include <stdexcept>

#include "box_fixture.h"

namespace {

using standin::Atoms;
using standin::ConsoleLine;
using testing::FieldsAre;
using testing::Pair;
using WrapperTest = BoxTest;

TEST_F(WrapperTest, TheRuntimesTextsReachTheConsoleAsTheyAre) {
    // The percent signs must come out unchanged, which fails if a text is ever used as a format
    // string.
    KIVO::Platform::instance()->printMessage("50%s");
    KIVO::Platform::instance()->printErrorMessage("bad");
    for (const int level : {0, 1, 2, 3}) KIVO::consolelog(static_cast<KIVO::LogLevel>(level), "%n");

    // The null pointer says that the line names no object as its source.
    const auto line = [](ConsoleLine::Level level, const char* text) {
        return FieldsAre(level, text, nullptr);
    };
    EXPECT_THAT(standin::takeConsoleLines(),
                ElementsAre(line(ConsoleLine::Post, "50%s"), line(ConsoleLine::Error, "bad"),
                            line(ConsoleLine::Post, "%n"), line(ConsoleLine::Warning, "%n"),
                            line(ConsoleLine::Error, "%n"), line(ConsoleLine::Error, "%n")));
}

TEST_F(WrapperTest, EntersTheHostsParameterSystemWithoutInitialValues) {
    EXPECT_THAT(standin::describeClass("quib_mono_24~").value().parameterInfo,
                ElementsAre(Pair(38, Atoms{1})));
    // `ElementsAre` demands exactly these four attributes in this order, so an additional one
    // fails the test as well.
    EXPECT_THAT(standin::describeParameter(box->object()).value(),
                FieldsAre(3, 1, 0,
                          ElementsAre(Pair("parameter_initial/inspector", Atoms{0}),
                                      Pair("parameter_initial/invisible", Atoms{1}),
                                      Pair("parameter_initial_enable/invisible", Atoms{1}),
                                      Pair("parameter_invisible/invisible", Atoms{1}))));
}

TEST_F(DawBoxTest, ABoxGoesWithEveryTimerArmed) {
    // Clears the work left from start-up, so that what is armed below comes from this test's
    // block.
    host.runPending();
    // A message, a clock due in 5 and a preset change each leave something to be done later. The
    // box goes before any of it is served, and advancing by 20 takes the time past the clock.
    inNextBlock([&](KIVO::EngineInterface& engine) {
        engine.sendBangMessage(KIVO::hashTag("out3"), 0, 0);
        engine.scheduleClockEvent(patcher, 1, 5);
        engine.presetTouched();
    });
    host.startAudio();
    host.onAudio([] { standin::chain::play(64); });
    host.stopAudio();
    box.reset();
    host.advance(20);
    EXPECT_THAT(consoleTexts(), IsEmpty());
}

/// Fails when the parameter attributes are made, which is after both handlers.
TEST_F(DawBoxTest, AConstructorThatThrowsLeavesNothingBehind) {
    // The added id has no description, which makes the constructor throw.
    EXPECT_THROW(makeBox([](BoxPatcher& made) { made.ids.emplace_back("undescribed"); }), std::runtime_error);
    host.advance(20);
    EXPECT_EQ(consoleTexts().size(), 1U);
    // Looks the buffer up by name: if the failed box had left its `sound` behind, the reference
    // would find it.
    const standin::Owned<velm::buffer_ref> sound(velm::buffer_ref_new(nullptr, velm::gensym("sound")));
    EXPECT_FALSE(velm::buffer_ref_exists(sound.get()));
}

}  // namespace
