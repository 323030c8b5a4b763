/*
 * Checks the attributes that stand for the patcher's parameters, in both directions. Sets from
 * outside are converted by the parameter's kind, can be read back at once and reach the patcher
 * later, or immediately on the scheduler. Changes the patcher makes itself are announced to the
 * host without marking anything as modified.
 */
#include "box_fixture.h"

namespace {

using ParameterAttributesTest = BoxTest;
using standin::Atoms;

TEST_F(ParameterAttributesTest, EachVisibleParameterGetsOneOfItsKind) {
    auto attributes = standin::describeClass("quib_mono_24~").value().attributes;
    // `p3` and `p4` are the patcher's hidden parameters and get no attribute.
    EXPECT_FALSE(attributes.contains("p3") || attributes.contains("p4"));
    EXPECT_EQ(attributes["p0"].type, "float64");
    EXPECT_EQ(attributes["p0"].properties["default"], Atoms{2.5});
    EXPECT_EQ(attributes["p1"].properties["style"], Atoms{"onoff"});
    EXPECT_EQ(attributes["p2"].properties["enumvals"], (Atoms{"sine", "ramp", "square", "noise"}));
    EXPECT_EQ(attributes["p2"].properties["default"], Atoms{"noise"});
    EXPECT_EQ(attributes["p5"].properties["style"], Atoms{"enum"});
}

TEST_F(ParameterAttributesTest, ArgumentsReachThePatcherAndDefaultsDoNot) {
    makeBox({}, {"@p5", "on"});
    startAndSettle();
    // `p0` and `p2` have defaults other than 0, yet their values are still 0; just the typed
    // argument `@p5 on` has arrived.
    EXPECT_THAT(patcher->values, ElementsAre(0, 0, 0, 0, 0, 1));
}

TEST_F(ParameterAttributesTest, SetsAreReadByKind) {
    // The steps build on one another: an empty set or an unknown name keeps the value of the step
    // before. Numbers are clamped, 7.5 to 3 for `p0` and 7.9 to 3 for `p2`. The set of 2.7 reaches
    // the patcher unrounded but is shown as entry 2, `square`.
    const struct {
        size_t index;
        Atoms set;
        double value;
        standin::Atom shown;
    } steps[] = {
        {0, {2}, 2, 2.0},         {0, {}, 2, 2.0},           {0, {7.5}, 3, 3.0},        {1, {0.5}, 1, 1},
        {1, {"off"}, 1, 1},       {1, {-3}, 0, 0},           {2, {7.9}, 3, "noise"},    {2, {-1}, 0, "sine"},
        {2, {"ramp"}, 1, "ramp"}, {2, {"other"}, 1, "ramp"}, {2, {2.7}, 2.7, "square"}, {5, {3}, 1, "on"},
    };
    startAndSettle();
    for (const auto& step : steps) {
        const std::string& id = patcher->ids[step.index];
        SCOPED_TRACE(id + " " + testing::PrintToString(step.set));
        box->set(id, step.set);
        EXPECT_EQ(box->get(id).atoms, Atoms{step.shown});
        // The new value reads back before this line, but the patcher is checked only after the
        // host has moved on.
        host.advance(20);
        EXPECT_EQ(patcher->values[step.index], step.value);
    }
}

TEST_F(ParameterAttributesTest, ThePatchersOwnChangesAreAnnounced) {
    startAndSettle();
    const long touches = box->touches("p0"), modified = box->notifications("modified");
    inNextBlock([&](auto&) {
        patcher->setParameterValue(0, 1.25, 0);
        // A hidden parameter changes too, and it must not add a touch to `p0` or a `modified`
        // notification.
        patcher->setParameterValue(3, 1, 0);
    });
    host.advance(20);
    EXPECT_EQ(box->touches("p0"), touches + 1);
    EXPECT_EQ(box->number("p0"), 1.25);
    EXPECT_EQ(box->notifications("modified"), modified);
}

TEST_F(DawBoxTest, ASetOnTheSchedulerIsAppliedAnnouncedAndReadableAtOnce) {
    startAndSettle();
    const long touches = box->touches("p0"), modified = box->notifications("modified");
    host.onScheduler([&] { box->set("p0", {0.75}); });
    EXPECT_EQ(patcher->values[0], 0.75);
    EXPECT_EQ(box->readOnTouch("p0"), Atoms{0.75});
    // Counting after the pending work has run shows that no second announcement follows the
    // immediate one.
    host.runPending();
    EXPECT_EQ(box->touches("p0"), touches + 1);
    EXPECT_EQ(box->number("p0"), 0.75);
    EXPECT_EQ(box->notifications("modified"), modified + 1);
}

}  // namespace
