/*
 * Checks the conversion between the patcher's preset state and the host's dictionaries. Most tests
 * compare both sides as JSON, converting one way or there and back; the last two go through the
 * box's `value`. Entries that one side can't hold are left out without stopping the rest.
 */
#include "preset_adapter.h"

#include <utility>

#include "box_fixture.h"
#include "driver/dictionary_json.h"

namespace {

using nlohmann::json;
using PresetAdapterTest = BoxTest;

json asJson(const KIVO::PatcherState& state) {
    const standin::Dictionary dictionary(velm::dictionary_new());
    VelmPresetAdapter::toDict(state, dictionary.get());
    return standin::dictionaryToJson(dictionary.get());
}

// Makes the full round trip, so an entry missing from the result may have been lost in either
// direction.
json thereAndBack(const json& tree) {
    KIVO::PatcherState state;
    VelmPresetAdapter::fromDict(standin::dictionaryFromJson(tree).get(), state);
    return asJson(state);
}

TEST_F(PresetAdapterTest, KeepsShapesAndPassesOverTheRest) {
    const json whole =
        R"({"n": 3, "t": "text", "l": [1.5, 2], "s": {"v": 0.25}, "m": [{"a": 1}, {"b": {}}]})"_json;
    EXPECT_EQ(thereAndBack(whole), whole);
    // The first element decides about a list: `[1.5, 2]` above survives, while `[1, 2.5]`, which
    // begins with an integer, is dropped.
    EXPECT_EQ(thereAndBack(R"({"i": [1, 2.5], "t": ["a"], "e": [], "z": null})"_json), json::object());
}

TEST_F(PresetAdapterTest, WritesOnlyWhatADictionaryCanHold) {
    KIVO::PatcherState state;
    // Of these four entries just the `unsigned long` is written; the `long`, the flag and the
    // empty list are left out.
    state.add("index", 5UL);
    state.add("integer", 5L);
    state.add("flag", true);
    state.add("empty", KIVO::listbase<double>{});
    EXPECT_EQ(asJson(state), R"({"index": 5.0})"_json);
}

TEST_F(PresetAdapterTest, KeepsThePlacesOfIndexedStatesAcrossWhatIsNoDictionary) {
    const standin::Dictionary dictionary(velm::dictionary_new());
    void* last = standin::dictionaryFromJson(R"({"v": 2})"_json).release();
    // The dictionary sits at index 3 behind three other atoms. Its place has to survive, so the
    // state gets four entries, with the first three empty.
    const standin::Atoms array{box->object(), 1.5, "text", last};
    velm::dictionary_appendatoms(dictionary.get(), velm::gensym("m"), 4, array.data());

    KIVO::PatcherState state;
    VelmPresetAdapter::fromDict(dictionary.get(), state);
    ASSERT_EQ(state.size(), 1U);
    EXPECT_EQ(state.begin()->second.getSubStateMapSize(), 4U);
    // `std::as_const` picks the const overload for a plain look. The other one makes missing
    // entries, as the line for `g` below relies on.
    EXPECT_TRUE(std::as_const(state).getSubStateAt("m", 1).isEmpty());
    EXPECT_EQ(state.getSubStateAt("m", 3).getFloat("v"), 2);

    // A patcher may leave gaps of its own.
    state.getSubStateAt("g", 1).add("w", 3.0);
    EXPECT_EQ(asJson(state), R"({"m": [{}, {}, {}, {"v": 2}], "g": [{}, {"w": 3}]})"_json);
}

TEST_F(PresetAdapterTest, ValueTakesOnlyADictionary) {
    startAndSettle();
    // None of these is a dictionary, so the values must come from the preset set afterwards. That
    // preset names `p3`, which has no attribute but is still restored.
    for (const standin::Atoms& other : {standin::Atoms{}, {1.5}, {"text"}, {box->object()}}) {
        box->set("value", other);
    }
    box->setValue(standin::dictionaryFromJson(R"({"p3": {"value": 2}})"_json).get());
    playBlock();
    EXPECT_THAT(patcher->values, ElementsAre(0, 0, 0, 2, 0, 0));
}

TEST_F(PresetAdapterTest, AnEmptyPresetIsAnErrorAndNoDictionary) {
    // Without ids the patcher has no parameters to write, which leaves the preset empty.
    patcher->ids.clear();
    EXPECT_THAT(box->get("value").atoms, IsEmpty());
    EXPECT_THAT(consoleTexts(), ElementsAre("can't read the preset"));
}

}  // namespace
