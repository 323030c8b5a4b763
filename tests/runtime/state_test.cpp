/*
 * Checks PatcherState, the keyed store behind presets, and the lists read from JSON text.
 * FullState holds an entry of each kind that the tests expect, and its tests read, misread and
 * copy them. The JSON tests go from text to PatcherState and show which values are taken, which
 * are skipped and which make the text fail. Much depends on whether a read goes through a const or
 * a mutable state, as a mutable one may create or replace the entry it is asked for.
 */
#include <map>
#include <nlohmann/json.hpp>

#include "externals/external_loader.h"
#include "rig.h"

namespace KIVO {
namespace {

// Reduces a state to its keys and kind numbers, so that one comparison shows missing, extra and
// wrongly typed entries alike. It does not look into sub-states.
std::map<std::string, int> kindsIn(const PatcherState& state) {
    std::map<std::string, int> kinds;
    for (const auto& [key, value] : state) kinds[key.c_str()] = static_cast<int>(value.getType());
    return kinds;
}

class FullState : public testing::Test {
protected:
    FullState() {
        state.add("number", 1.5);
        state.add("integer", -2L);
        state.add("index", 3UL);
        state.add("bool", true);
        state.add("external", HolderPtr<ExternalBase>(ExternalLoaderFactory("", "state", "")));
        state.add("target", static_cast<PatcherEventTarget*>(&target));
        state.add("list", listbase<double>{4, 5});
        state.add("ref", initDataRef("name", true, nullptr, "tag"));
        state.add("multi", MultiDataRef());
        state.add("signal", &sample);
        state.add("text", "words");
        state.getSubState("nested").add("x", 6.0);
        state.getSubStateAt("map", 0).add("y", 7.0);
    }

    // The state keeps the addresses of these two, so they are declared before it and outlive it.
    TestPatcher target;
    double sample = 0;
    PatcherState state;
};

TEST_F(FullState, GivesBackEveryKindUnderItsNumber) {
    // A bool and an event target share the number 12, so the number alone does not tell them
    // apart.
    const std::map<std::string, int> kinds = {{"number", 1},  {"external", 2}, {"nested", 3}, {"map", 4},
                                              {"list", 6},    {"ref", 7},      {"multi", 8},  {"signal", 9},
                                              {"text", 10},   {"index", 11},   {"bool", 12},  {"target", 12},
                                              {"integer", 13}};
    EXPECT_EQ(kindsIn(state), kinds);

    // Adding under a key in use changes nothing: the first value, 1.5, stays.
    state.add("number", 9.0);
    EXPECT_EQ(state.getFloat("number"), 1.5);
    EXPECT_EQ(state.getInt("integer"), -2);
    EXPECT_EQ(state.getIndex("index"), 3U);
    EXPECT_TRUE(state.getBool("bool"));
    EXPECT_EQ(state.getEventTarget("target"), &target);
    EXPECT_EQ(state.getList("list")[1], 5);
    EXPECT_STREQ(state.getDataRef("ref").name, "name");
    EXPECT_EQ(state.getMultiDataRef("multi").members, nullptr);
    EXPECT_EQ(state.getSignal("signal"), &sample);
    EXPECT_STREQ(state.getString("text"), "words");
    // Reading an external hands over its ownership, so the second read finds null.
    EXPECT_NE(state.getExternalPtr("external"), nullptr);
    EXPECT_EQ(state.getExternalPtr("external"), nullptr);
}

TEST_F(FullState, RefusesReadsOfTheWrongKindAndStaysUsable) {
    // Selects the const overloads, which cannot create anything: they throw out_of_range for a
    // missing key or index and bad_variant_access for another kind.
    const PatcherState& readOnly = state;
    EXPECT_THROW(readOnly.getSubState("missing"), std::out_of_range);
    EXPECT_THROW(readOnly.getSubState("number"), std::bad_variant_access);
    EXPECT_THROW(readOnly.getSubStateAt("map", 1), std::out_of_range);
    EXPECT_THROW(readOnly.getSubStateAt("nested", 0), std::bad_variant_access);
    // No conversion takes place between kinds, not even from integer to float. The find functions
    // return null where the get functions throw.
    EXPECT_THROW(state.getFloat("integer"), std::bad_variant_access);
    EXPECT_EQ(state.findFloat("text"), nullptr);
    EXPECT_EQ(state.findSubState("number"), nullptr);

    EXPECT_FALSE(state.containsValue("missing"));
    // The failed read leaves an empty entry of kind 0 behind. To test for a key without adding it,
    // use containsValue or one of the find functions.
    EXPECT_THROW(state.getFloat("missing"), std::bad_variant_access);
    EXPECT_EQ(kindsIn(state).at("missing"), 0);

    // Asking a mutable state for a sub-state replaces a value of another kind with an empty one:
    // the number 1.5 and the text are gone afterwards.
    EXPECT_TRUE(state.getSubState("number").isEmpty());
    EXPECT_TRUE(state.getSubStateAt("text", 3).isEmpty());
    EXPECT_EQ(kindsIn(state).at("number"), 3);
    EXPECT_EQ(kindsIn(state).at("text"), 4);
}

TEST_F(FullState, IsCopiedWithOnlyWhatAPresetHolds) {
    // Index 1 is left out, so the copy must keep the indices and not just the order.
    state.getSubStateAt("map", 2).add("z", 8.0);
    PatcherState copy;
    // Present before the copying, so it keeps its 5 and is not overwritten by 1.5.
    copy.add("number", 5.0);
    copyPreset(state, copy);
    // Numbers, indices, lists and sub-states are copied. Pointers, references, texts, bools and
    // signed integers stay behind, even though the source holds them.
    EXPECT_EQ(kindsIn(copy), (std::map<std::string, int>{
                                 {"number", 1}, {"nested", 3}, {"map", 4}, {"list", 6}, {"index", 11}}));
    EXPECT_EQ(copy.getFloat("number"), 5);
    EXPECT_EQ(copy.getSubState("nested").getFloat("x"), 6);
    EXPECT_EQ(copy.getSubStateAt("map", 0).getFloat("y"), 7);
    EXPECT_EQ(copy.getSubStateAt("map", 2).getFloat("z"), 8);
}

TEST(JsonPreset, TakesNumbersTextsObjectsAndTheirArrays) {
    PatcherState state;
    convertJSONObjToPreset(nlohmann::json::parse(R"({"x": 1, "s": "t", "l": [1, 2.5], "o": {"y": 2},
        "m": [{}, {"z": 3}], "b": true, "n": null, "e": [], "w": ["text"]})"),
                           state);
    // The bool, the null, the empty array and the array of texts leave no entry, and raise no
    // error either.
    EXPECT_EQ(kindsIn(state),
              (std::map<std::string, int>{{"x", 1}, {"s", 10}, {"l", 6}, {"o", 3}, {"m", 4}}));
    EXPECT_EQ(state.getList("l")[1], 2.5);
    // The empty object ahead of it takes index 0, so positions match those in the JSON array.
    EXPECT_EQ(state.getSubStateAt("m", 1).getFloat("z"), 3);
}

TEST(PresetList, FindsPresetsByIndexAndName) {
    const PresetList list(R"([{"name": "a", "preset": {"x": 1, "s": "t"}}, {"name": "b"}, {"name": "a"}])");
    EXPECT_EQ(list.size(), 3U);
    // Of two presets named "a" the first is found. Its text "s" is missing, though converting the
    // same object directly would keep it.
    EXPECT_EQ(kindsIn(*list.presetWithName("a")), (std::map<std::string, int>{{"x", 1}}));
    EXPECT_TRUE(list.presetAtIndex(1)->isEmpty());
    EXPECT_EQ(list.presetNameAtIndex(1), "b");
    // Index 3 is one past the end, which gives an empty name and a null preset, not an exception.
    EXPECT_EQ(list.presetNameAtIndex(3), "");
    EXPECT_EQ(list.presetAtIndex(3), nullptr);
    EXPECT_EQ(list.presetWithName("c"), nullptr);
}

TEST(PresetList, ThrowsOnTextsOfAnotherShape) {
    // The first element decides what an array is: one that starts with a number or an object must
    // go on that way, so [1, "x"] throws, whereas an array of texts is merely skipped.
    for (const char* text :
         {"[", "[3]", "[{}]", R"([{"name": 1}])", R"([{"name": "a", "preset": 3}])",
          R"([{"name": "a", "preset": [1]}])", R"([{"name": "a", "preset": {"l": [1, "x"]}}])",
          R"([{"name": "a", "preset": {"l": [1, true]}}])", R"([{"name": "a", "preset": {"m": [{}, 1]}}])"}) {
        EXPECT_THROW(PresetList{text}, nlohmann::json::exception) << text;
    }
}

TEST(PresetList, RefusesNestingThatWouldOverflowTheStack) {
    // Two ways to nest, object in object and object in array, since a limit on one would not stop
    // the other.
    for (const auto& [open, close] : {std::pair{R"({"k":)", "}"}, std::pair{R"({"k":[)", "]}"}}) {
        std::string text = R"([{"name": "deep", "preset":)";
        for (int i = 0; i < 100'000; ++i) text += open;
        text += "{}";
        // Each level is closed again, so the text is valid JSON and its depth is the sole reason
        // to refuse it.
        for (int i = 0; i < 100'000; ++i) text += close;
        EXPECT_THROW(PresetList{text + "}]"}, std::length_error);
    }
}

TEST(DataRefList, KeepsTheElementsWithAnIdAndALocation) {
    const DataRefList list(
        R"([{"id": "a", "file": "f", "url": "x"}, {"id": "b", "url": "u"}, {"id": "c"}, {"file": "f"}, 3])");
    Lines entries;
    // Goes one past the end on purpose: that index must give empty texts and type 0.
    for (size_t i = 0; i <= list.size(); ++i) {
        entries.push_back(joinWords(list.datarefIdAtIndex(i), list.datarefLocationAtIndex(i),
                                    static_cast<int>(list.datarefTypeAtIndex(i))));
    }
    EXPECT_THAT(entries, ElementsAre("a f 0", "b u 1", "  0"));
    // An id that is present but not a text is an error, unlike an id that is absent.
    EXPECT_THROW(DataRefList(R"([{"id": 1, "file": "f"}])"), nlohmann::json::exception);
}

}  // namespace
}  // namespace KIVO
