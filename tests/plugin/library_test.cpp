/*
 * Examines the built library from outside, first as a file and then as a loaded plug-in. One test
 * lists its dynamic symbols with an external program and compares them with a fixed set of names.
 * The others load it through a host and check that it prints nothing, and that a box's ports,
 * methods and attributes match the expected lists and a saved preset.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <memory>

#include "plugin_fixture.h"

namespace plugin {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

std::vector<std::string> exportedNames() {
    const char* command =
        "'" NM_PROGRAM "' --dynamic --defined-only --demangle --format=just-symbols '" PACKAGE_FOLDER
        "/externals/quib_mono_24~.so'";
    // If popen fails, the loop below is skipped and the list stays empty, which the superset check
    // then reports.
    const std::unique_ptr<FILE, int (*)(FILE*)> listing(popen(command, "r"), pclose);
    std::vector<std::string> names;
    for (std::array<char, 4096> line{}; listing && std::fgets(line.data(), line.size(), listing.get());) {
        const std::string text = line.data();
        // Demangled C++ functions carry a parameter list and C names do not, so the cut is at the
        // first parenthesis or else at the line's end: "KIVO::DataRefBindVelmBuffer(...)" gives
        // "KIVO::DataRefBindVelmBuffer".
        names.push_back(text.substr(0, text.find_first_of("(\n")));
    }
    return names;
}

TEST(Library, ExportsItsEntriesAndNothingElse) {
    const std::vector<std::string> entries{"ext_main",
                                           "GetPatcherFactoryFunction",
                                           "ExternalLoaderFactory",
                                           "kivo_path_is_url",
                                           "kivo_silenced_blocks",
                                           "KIVO::DataRefBindVelmBuffer",
                                           "KIVO::DataRefUnbindVelmBuffer",
                                           "KIVO::DataLoaderHandoffData",
                                           "kivo_bufferref_buffer_exists",
                                           "kivo_data_loader_get_last_requested"};
    const std::vector<std::string> names = exportedNames();
    EXPECT_THAT(names, testing::IsSupersetOf(entries));
    // The superset check finds a missing entry; this one finds an extra name, unless it begins
    // with one of the two prefixes.
    EXPECT_THAT(names,
                testing::Each(testing::AnyOf(testing::AnyOfArray(entries), StartsWith("kivo_bufferref_"),
                                             StartsWith("kivo_data_loader_"))));
}

TEST(Library, LoadsAndPlaysWithoutAWord) {
    // Capture starts before the host exists, so that output from loading the library counts too.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    PluginHost host;
    const standin::Box box = host.makeVoice();
    host.advance(20);
    EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(standin::takeConsoleLines().empty());
}

TEST(Library, ABoxHasTheVoicesPortsAndAnAttributeForEachParameter) {
    PluginHost host;
    const standin::Box box = host.makeVoice();
    std::vector<std::string> inlets(box.signalInlets());
    for (long i = 0; i < box.signalInlets(); ++i) inlets[i] = box.assist(velm::assist_inlet, i);
    EXPECT_THAT(inlets, ElementsAre("Trigger", "Gate", "Pitch", "Velocity", "LFO"));
    EXPECT_THAT(box.outlets(), ElementsAre("signal", "signal", "signal"));
    EXPECT_EQ(box.assist(velm::assist_outlet, 2), "Signal Outlet #3");

    const standin::ClassInfo described = standin::describeClass(kClassName).value();
    std::vector<std::string> methods;
    for (const auto& [name, code] : described.methods) methods.push_back(name);
    // What the messages, signals, attributes and parameters give, and nothing for tests alone.
    EXPECT_THAT(methods,
                ElementsAre("assist", "bang", "dsp64", "dspstate", "float", "getvalueof", "int", "list",
                            "message", "notify", "parameter_attr_override", "preset", "setup", "setvalueof"));

    auto attributes = described.attributes;
    // Each erase returns how many entries it removed, so 3 shows that all three were there, and
    // what remains can be counted against the parameters.
    EXPECT_EQ(attributes.erase("value") + attributes.erase("SoundFile") + attributes.erase("ZephViz"), 3U);
    EXPECT_EQ(attributes.size(), 149U);
    // Pending work runs first because an attribute can lag behind the value that a save returns.
    host.runPending();
    const nlohmann::json preset = savePreset(box);
    for (const auto& [id, info] : attributes) EXPECT_EQ(box.number(id), preset.at(placeOf(id))) << id;
}

}  // namespace
}  // namespace plugin
