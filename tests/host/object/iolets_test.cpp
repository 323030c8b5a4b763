/*
 * Checks which ports are made from a patcher's JSON description and its channel counts. The first
 * test reads them from a complete box; the others build `Iolets` directly on a bare owner with a
 * stub patcher, so that faulty descriptions can be tried one by one. Where the description gives
 * no usable signal ports, the channel counts decide.
 */
#include "iolets.h"

#include <nlohmann/json.hpp>

#include "box_fixture.h"

namespace {

using Texts = std::vector<std::string>;
using IoletsTest = BoxTest;

// Ports attach themselves to an object, so this empty one is enough to collect and list them
// without a box.
struct Owner : quon::object<Owner> {};

// Supplies the channel counts and nothing else. The single output is why most cases expect one
// unnumbered `Signal Outlet`.
struct Channels : KIVO::NullPatcher {
    explicit Channels(size_t count) : inputs(count) {}
    size_t getNumInputChannels() const override { return inputs; }
    size_t getNumOutputChannels() const override { return 1; }
    size_t inputs;
};

Texts descriptionsOf(const auto& ports) {
    Texts texts;
    for (const quon::port* port : ports) texts.push_back(port->description());
    return texts;
}

TEST_F(IoletsTest, ABoxHasTheDescribedPortsAndThenThoseForMidi) {
    Texts inlets, outlets;
    // The box has five inlets and five outlets, so one loop covers both sides.
    for (long i = 0; i < 5; ++i) {
        inlets.push_back(box->assist(velm::assist_inlet, i));
        outlets.push_back(box->assist(velm::assist_outlet, i));
    }
    EXPECT_THAT(inlets, ElementsAre("Message Inlet #1", "Signal Inlet #2", "Side chain", "Midi Inlet 1",
                                    "Midi Inlet 2"));
    EXPECT_THAT(outlets, ElementsAre("Signal Outlet #1", "Signal Outlet #2", "Message Outlet #3",
                                     "Midi Outlet", "Port Messages Outlet"));
    EXPECT_THAT(box->outlets(), ElementsAre("signal", "signal", "", "", ""));
}

TEST_F(IoletsTest, FaultsInTheDescriptionAreNeverFatal) {
    const Texts counted{"Signal Outlet"}, none;
    // `error` is the start of the one expected console line, since the text of the JSON exception
    // follows it; null means the console stays empty. An absent or unusable list falls back on the
    // channel count, whereas `"outlets": []` is taken at its word and gives none. Ports made
    // before an exception stay: with the index "2" given as text, `Message Inlet #1` is kept and
    // the counted `Signal Inlet` is added after it.
    const struct {
        const char* description;
        size_t inputs;
        Texts inlets, outlets;
        const char* error = nullptr;
    } cases[] = {
        {"[]", 2, {"Signal Inlet 1", "Signal Inlet 2"}, counted},
        {R"({"inlets": 3})", 1, {"Signal Inlet"}, counted},
        {"{}", 0, {"Attribute Inlet"}, counted},
        {R"({"inlets": [7, {"type": "signal"}], "outlets": []})", 1, {"Attribute Inlet"}, none},
        {R"({"inlets": [{"type": "midi", "index": 1, "tag": "in1"}]})", 1, none, counted},
        {R"({"outlets": [{"type": "audio", "index": 1, "tag": "x"}], "outports": [{"tag": "x"}, {"tag": "y"}]})",
         1,
         {"Signal Inlet"},
         {"Port Messages Outlet"},
         "unknown iolet type audio for tag: x"},
        {R"({"outlets": [{"type": "midi", "index": 1, "tag": "x"}], "outports": [{"tag": "x"}]})",
         1,
         {"Signal Inlet"},
         none},
        {R"({"inlets": [{"type": "event", "index": 1, "tag": "a"}, {"type": "event", "index": "2", "tag": "b"}]})",
         1,
         {"Message Inlet #1", "Signal Inlet"},
         counted,
         "exception processing inlet json: "},
        {R"({"outlets": [{"type": 1, "index": 1, "tag": "a"}]})",
         1,
         {"Signal Inlet"},
         counted,
         "exception processing outlet json: "},
        {R"({"inports": [{"tag": 1}]})", 1, {"Signal Inlet"}, counted, "exception processing inport json: "},
        {R"({"outports": [{}]})", 1, {"Signal Inlet"}, counted, "exception processing outport json: "},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.description);
        // Declared before `iolets`, the owner is destroyed after it, and each case starts with no
        // ports.
        Owner owner;
        const Iolets iolets(owner, Channels(test.inputs), nlohmann::json::parse(test.description));
        EXPECT_EQ(descriptionsOf(owner.inlets()), test.inlets);
        EXPECT_EQ(descriptionsOf(owner.outlets()), test.outlets);
        if (test.error) {
            EXPECT_THAT(consoleTexts(), ElementsAre(testing::StartsWith(test.error)));
        } else {
            EXPECT_THAT(consoleTexts(), IsEmpty());
        }
    }
}

TEST_F(IoletsTest, OnlyInAndDigitsNamesAnInlet) {
    Owner owner;
    // `in3` and `in12` name inlets and drop out of the list. `in` has no digits, `in3x` and `inx3`
    // have other letters, so they stay. The entries without a tag, `4` and `{}`, are passed over.
    const Iolets iolets(owner, Channels(0), nlohmann::json::parse(R"({"inports": [
        {"tag": "in3"}, {"tag": "in"}, {"tag": "in12"}, 4, {"tag": "in3x"}, {}, {"tag": "inx3"}]})"));
    EXPECT_THAT(iolets.inportTags(), ElementsAre("in", "in3x", "inx3"));
}

}  // namespace
