#include "binding_fixture.h"

namespace lumo::quon {
namespace {

using Attribute = BindingTest;
using ThreadedAttribute = ThreadedBindingTest;

struct typed : object<typed> {
    attribute<double> real{*this, "real", 0.5};
    attribute<int> whole{*this, "whole", 2};
    attribute<bool> flag{*this, "flag", false};
    attribute<symbol> word{*this, "word", "a"};
    attribute<std::vector<double>> reals{*this, "reals", {1, 2}};
    attribute<velm::colour> tint{*this, "tint", {1, 1, 1, 1}};
    attribute<int> doubled{*this, "doubled", 1, [](const atoms& list, int) {
                               return list.empty() ? atoms{} : atoms{2 * list[0].as_integer()};
                           }};
    attribute<int> computed{*this, "computed", 1, [] { return atoms{"x", 7}; }};
    attribute<int> fixed{*this, "fixed", 9, readonly{}};
};

TEST_F(Attribute, StoresAValueAsItsOwnTypeAndKeepsItThroughAnEmptyList) {
    standin::Box box = make<typed>();
    const std::tuple<const char*, standin::Atoms, standin::Atoms, standin::Atoms> cases[] = {
        // name, default, set, read back
        {"real", {0.5}, {3, 4}, {3.0}},
        {"whole", {2}, {1e30}, {INT_MAX}},
        {"flag", {0}, {5}, {1}},
        {"word", {"a"}, {"b"}, {"b"}},
        {"reals", {1.0, 2.0}, {3, 4, 5}, {3.0, 4.0, 5.0}},
        {"tint", {1.0, 1.0, 1.0, 1.0}, {0.25, 0.5}, {0.25, 0.5, 0.0, 0.0}},
        {"doubled", {2}, {4}, {8}},
        {"computed", {"x", 7}, {4}, {"x", 7}},
    };
    for (const auto& [name, initial, set, read] : cases) {
        EXPECT_EQ(box.get(name).atoms, initial) << name;
        box.set(name, set);
        box.set(name, {});
        EXPECT_EQ(box.get(name).atoms, read) << name;
    }
}

TEST_F(Attribute, WhenReadOnlyChangesOnlyByOverride) {
    const standin::Box box = make<typed>();
    auto& fixed = inside<typed>(box).fixed;
    fixed = {1};
    fixed.set({2}, false);
    EXPECT_EQ(fixed.value(), 9);
    fixed.set({3}, true, true);
    EXPECT_EQ(fixed.value(), 3);
}

TEST_F(Attribute, CanLeaveOutASetThatRepeatsItsValue) {
    typed owner;
    std::vector<double> applied;
    attribute<double, threadsafe::any_thread, limit::none, allow_repetitions::no> picky(
        owner, "picky", 100, [&](const atoms& list, int) {
            applied.push_back(list[0].as_float());
            return list;
        });
    for (const double value : {100.0, 100.0012, 100.0013}) picky = {value};
    EXPECT_THAT(applied, ElementsAre(100, 100.0013));

    EXPECT_TRUE(owner.reals.compare_to_current_value({1, 2.00001}));
    EXPECT_FALSE(owner.reals.compare_to_current_value({1}));
    EXPECT_FALSE(owner.tint.compare_to_current_value({1, 1, 1, 0}));
}

struct configurable : object<configurable> {
    bool skein = false;
    bool safe = false;
    bool is_skein_class() const override { return skein; }
    bool is_assumed_threadsafe() const override { return safe; }

    attribute<int, threadsafe::as_owner> as_owner{*this, "as_owner", 0};
    attribute<int, threadsafe::main_thread> main_thread{*this, "main_thread", 0};
    attribute<int, threadsafe::any_thread> any_thread{*this, "any_thread", 0};

    std::array<int, 3> values() const { return {as_owner.value(), main_thread.value(), any_thread.value()}; }
};

TEST_F(Attribute, TakesEffectOffTheMainThreadOnlyWhereItsRuleAllowsAndTheLaterSetWins) {
    const std::tuple<bool, bool, std::array<int, 3>> cases[] = {
        {false, false, {0, 0, 1}}, {false, true, {1, 0, 1}}, {true, false, {1, 1, 1}}};
    for (const auto& [skein, safe, at_once] : cases) {
        configurable self;
        self.skein = skein;
        self.safe = safe;
        host.onAudio([&] {
            for (const auto& entry : self.attributes()) *entry.second = {1};
        });
        EXPECT_EQ(self.values(), at_once);
        host.runPending();
        EXPECT_THAT(self.values(), testing::Each(1));

        // A set on the main thread overtakes the one that still waits for it.
        host.onAudio([&] {
            for (const auto& entry : self.attributes()) *entry.second = {2};
        });
        for (const auto& entry : self.attributes()) *entry.second = {3};
        host.runPending();
        EXPECT_THAT(self.values(), testing::Each(3));
    }
}

struct stored : object<stored> {
    recorder sets;
    atoms state;
    attribute<double> value{*this, "value", 0, sets.answering(), [this] { return state; }};
};

TEST_F(Attribute, TheLastDeferredSetWinsAndKeepsItsDictionaryUntilThen) {
    const standin::Dictionary first(velm::dictionary_new());
    const standin::Dictionary second(velm::dictionary_new());
    const auto shares = [&] {
        return std::pair(standin::sharesOf(first.get()), standin::sharesOf(second.get()));
    };
    {
        standin::Box box = make<stored>();
        host.onScheduler([&] {
            box.setValue(first.get());
            box.setValue(second.get());
        });
        EXPECT_EQ(shares(), std::pair(1L, 2L));
        EXPECT_EQ(box.notifications("modified"), 2);

        host.runPending();
        EXPECT_THAT(inside<stored>(box).sets.lists, ElementsAre(atoms{0.0}, atoms{second.get()}));
        EXPECT_THAT(inside<stored>(box).sets.on_main, testing::Each(true));
        EXPECT_EQ(shares(), std::pair(1L, 1L));
        EXPECT_EQ(box.notifications("modified"), 2);
        host.onScheduler([&] { box.setValue(first.get()); });
    }
    host.runPending();
    EXPECT_EQ(shares(), std::pair(1L, 1L));
}

TEST_F(Attribute, ValueSetByWayOfTheHostSaysModifiedTwice) {
    const standin::Box box = make<stored>();
    inside<stored>(box).value = {1};
    EXPECT_EQ(box.notifications("modified"), 2);
    EXPECT_THAT(inside<stored>(box).sets.lists, ElementsAre(atoms{0.0}, atoms{1}));
}

TEST_F(Attribute, APresetHoldsThirteenValuesAtMostAndFreesTheDictionariesCutOff) {
    standin::Box box = make<stored>();
    stored& self = inside<stored>(box);
    box.send("preset");  // With no preset buffer.
    standin::PresetBuffer presets;
    presets.store(box);

    const standin::Dictionary last(velm::dictionary_new());
    velm::dictionary_retain(last.get());  // The getter's share, which goes to its reader.
    self.state = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, last.get()};
    presets.store(box);

    ASSERT_EQ(presets.lines().size(), 2);
    EXPECT_EQ(presets.lines()[0].atoms, (standin::Atoms{box.object(), class_name, "value"}));
    EXPECT_EQ(presets.lines()[1].atoms,
              (standin::Atoms{box.object(), class_name, "value", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_THAT(console_errors(), ElementsAre("Too many values to be stored as a preset. Truncating list."));
    EXPECT_EQ(standin::sharesOf(last.get()), 1);
}

struct contested : object<contested> {
    long latest = 0;
    attribute<double> value{*this, "value", 0, [this](const atoms& list, int) {
                                velm::dictionary_entry entry{};
                                if (!list[0].is_dictionary()) return atoms{};
                                velm::dictionary_getentry(list[0].as_object<velm::dictionary>(), symbol("n"),
                                                          &entry);
                                latest = velm::atom_getlong(entry.atoms);
                                return atoms{};
                            }};
    attribute<double, threadsafe::any_thread> level{*this, "level", 0};
    attribute<std::vector<int>, threadsafe::any_thread> steps{*this, "steps", {0}};
};

TEST_F(ThreadedAttribute, IsSetFromTwoThreadsAtOnceAndTheLastPresetArrives) {
    constexpr int rounds = 5000;
    standin::Box box = make<contested>();
    const auto set_the_others = [&] {
        box.set("level", {box.number("level") + 1});
        box.set("steps", {1, 2, 3});
    };
    host.postToScheduler([&] {
        for (int n = 1; n <= rounds; ++n) {
            const standin::Dictionary preset(velm::dictionary_new());
            standin::setEntry(preset.get(), "n", n);
            box.setValue(preset.get());
            set_the_others();
        }
    });
    host.runUntil([&] {
        set_the_others();
        return inside<contested>(box).latest == rounds;
    });
    host.onScheduler([] {});
}

}  // namespace
}  // namespace lumo::quon
