// docs/parameters.md is made from the voice's tables, here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kivo_source.h"
#include "recording_engine.h"

namespace {

// Start of the page, compared character for character with the published file. A change of wording
// here also needs the page to be copied again.
constexpr const char* kIntroduction = R"(# Parameters

Each parameter is an attribute of the box, named by its id. A value outside the range is clamped, and a
change holds from the next block on, for the whole block. Pitch, Velocity and Gate are the box's inlets.

Setting one of the three note controls also sets every module's parameter of the same name. The envelopes
and `Amp/pNotePB` only store theirs.

This page is written from the modules' tables by `tests/patcher/parameter_page_test.cpp`.
)";

std::string parameterPage() {
    RecordingEngine engine;
    KIVO::kivomatic voice;
    // The recording engine takes the host's place, so the voice can be initialized and asked for
    // its tables without one.
    voice.link(&engine, nullptr);
    voice.initialize();

    std::ostringstream page;
    page << kIntroduction;
    std::string lastSection;
    for (size_t index = 0; index < voice.getNumParameters(); ++index) {
        const std::string id = voice.getParameterId(index);
        const size_t slash = id.find('/');
        // The section is the part before the slash: `Amp/pNotePB` belongs to `Amp`, and an id
        // without a slash to the note controls.
        const std::string section = slash == std::string::npos ? "Note controls" : id.substr(0, slash);
        // `std::exchange` returns the previous section, so a heading is written whenever it
        // changes. The ids of a section have to be adjacent, or its heading appears twice.
        if (section != std::exchange(lastSection, section)) {
            page << "\n## " << section << "\n\n| id | range | at start-up | meaning |\n|---|---|---|---|\n";
        }
        const KIVO::voice::ParameterSpec& spec = *voice.getParameterSpec(index);
        // The initial value goes through the same clamping as a set, so the page shows what the
        // voice really starts with.
        page << "| `" << id << "` | " << spec.minimum << " to " << spec.maximum << " | "
             << voice.constrainParameterValue(index, spec.initial) << " | " << spec.meaning << " |\n";
    }
    return page.str();
}

TEST(ParameterPage, SaysWhatTheTablesSay) {
    std::ostringstream published;
    // A page that can't be opened reads as empty and so counts as changed.
    published << std::ifstream(PARAMETER_PAGE).rdbuf();
    const std::string page = parameterPage();
    if (published.str() == page) return;

    const std::filesystem::path fresh = std::filesystem::absolute("parameters.md");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // failure names it.
    std::ofstream(fresh) << page;
    FAIL() << "The tables have changed. Copy " << fresh << " to " PARAMETER_PAGE;
}

}  // namespace
