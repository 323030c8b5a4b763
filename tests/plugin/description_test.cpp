/*
 * Checks the embedded description text in two ways: as raw characters, where key order and number
 * spelling count, and as parsed JSON, where sizes and single entries are easier to compare.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "embedded_description.h"

namespace {

using testing::HasSubstr;

TEST(EmbeddedDescription, DescribesTheVoiceInTheCompactForm) {
    const std::string text = KIVO::kPatcherDescriptionText;
    EXPECT_THAT(
        text, HasSubstr(R"({"type":"ParameterTypeNumber","index":13,"name":"pAttack",)"
                        R"("paramId":"Env1/pAttack","minimum":0.1,"maximum":60000.1,"exponent":1,"steps":0,)"
                        R"("initialValue":0,"isEnum":false,"enumValues":[],"displayName":"","unit":"",)"
                        R"("order":0,"debug":false,"visible":true,"signalIndex":null,)"
                        R"("ioType":"IOTypeUndefined"})"));
    EXPECT_THAT(text,
                HasSubstr(R"("externalDataRefs":[{"id":"SoundFile","type":"Float32Buffer","tag":"buffer~"},)"
                          R"({"id":"ZephViz","type":"Float32Buffer","tag":"buffer~"}],"patcherSerial":0,)"));

    // The parser sorts the keys of an object, so their order can only be checked on the text
    // above.
    const auto description = nlohmann::json::parse(text);
    EXPECT_EQ(description.size(), 16U);
    EXPECT_EQ(description["parameters"].size(), 149U);
    EXPECT_EQ(description["presetid"], "kivo");
    // The array counts from 0 and the index field from 1, so element 4 is in5.
    EXPECT_EQ(description["inlets"][4],
              R"({"type": "signal", "index": 5, "tag": "in5", "meta": "", "comment": "LFO"})"_json);
}

}  // namespace
