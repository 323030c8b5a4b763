// Run by the build: asks the compiled-in patcher about itself, and writes the answer as the source file that
// defines the embedded description. So the two cannot drift apart.

#include <array>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "KIVO.h"

namespace {

using Json = nlohmann::ordered_json;

// Indexed from zero by input channel. describeInlet reads it with at(), so a patcher with a sixth
// input channel ends the run with an exception until a comment is added here.
constexpr std::array kInletComments{"Trigger", "Gate", "Pitch", "Velocity", "LFO"};

/// A whole number is written without a decimal point.
Json number(double value) {
    // A value is whole if it survives the trip through long: 1.0 comes back equal and is written
    // as 1, while 0.5 becomes 0, differs, and stays 0.5.
    const auto whole = KIVO::truncateTo<long>(value);
    return static_cast<double>(whole) == value ? Json(whole) : Json(value);
}

template <typename Describe>
Json describeEach(size_t count, Describe describe) {
    // Starts as an explicit array, because a default Json is null, and a count of zero must give
    // [] instead.
    Json entries = Json::array();
    for (size_t index = 0; index < count; ++index) entries.push_back(describe(index));
    return entries;
}

Json describeParameter(KIVO::CoreObject& core, KIVO::ParameterIndex index) {
    KIVO::ParameterInfo info;
    core.getParameterInfo(index, &info);
    const bool isEnum = info.enumValues != nullptr;
    // The keys come out in the order written here, since ordered_json keeps insertion order. For
    // an enum, steps is also the number of labels; otherwise the count passed is 0, so the null
    // enumValues is never read. A negative signalIndex is written as null.
    return {
        {"type", "ParameterTypeNumber"},
        {"index", index},
        {"name", core.getParameterName(index)},
        {"paramId", core.getParameterId(index)},
        {"minimum", number(info.minimum)},
        {"maximum", number(info.maximum)},
        {"exponent", number(info.exponent)},
        {"steps", info.steps},
        {"initialValue", number(info.initialValue)},
        {"isEnum", isEnum},
        {"enumValues", describeEach(isEnum ? info.steps : 0, [&](size_t i) { return info.enumValues[i]; })},
        {"displayName", info.displayName},
        {"unit", info.unit},
        {"order", 0},
        {"debug", info.debug},
        {"visible", info.visible},
        {"signalIndex", info.signalIndex < 0 ? Json() : Json(info.signalIndex)},
        {"ioType", "IOTypeUndefined"},
    };
}

Json describeDataRef(KIVO::CoreObject& core, int index) {
    const KIVO::ExternalDataInfo info = core.getExternalDataInfo(index);
    // Every type other than Float64 is reported as a Float32Buffer.
    return {
        {"id", core.getExternalDataId(index)},
        {"type", info.type == KIVO::DataType::Type::Float64 ? "Float64Buffer" : "Float32Buffer"},
        {"tag", info.tag},
    };
}

Json describeSignal(const std::string& tagPrefix, size_t index) {
    // Positions and tags count from one: index 0 with the prefix "in" gives position 1 and the tag
    // "in1".
    const size_t position = index + 1;
    return {
        {"type", "signal"}, {"index", position}, {"tag", tagPrefix + std::to_string(position)}, {"meta", ""}};
}

Json describeInlet(size_t index) {
    Json inlet = describeSignal("in", index);
    inlet["comment"] = kInletComments.at(index);
    return inlet;
}

std::string presetId(KIVO::CoreObject& core) {
    const auto preset = core.getPresetSync();
    for (const auto& [key, value] : *preset) {
        // Building a std::string makes this compare the characters and not the two pointers.
        if (key.c_str() == std::string("__presetid")) return static_cast<const char*>(value);
    }
    // A preset without that entry gives an empty id, so the key "presetid" is still written.
    return {};
}

Json describeExport() {
    return {
        {"architecture", "x64"},  {"filename", "Vandrel kivo.plok"}, {"kivoobjname", "kivomatic"},
        {"velmversion", "1.0.0"}, {"kivoversion", "1.0.0"},          {"name", "quib_mono"},
    };
}

Json describe(KIVO::CoreObject& core) {
    const auto parameter = [&](size_t index) { return describeParameter(core, index); };
    const auto dataRef = [&](size_t index) { return describeDataRef(core, static_cast<int>(index)); };
    const auto outlet = [](size_t index) { return describeSignal("out", index); };
    // Inlets and outlets follow the signal channel counts, one for each channel, while the port
    // lists stay empty.
    return {
        {"parameters", describeEach(core.getNumParameters(), parameter)},
        {"numParameters", core.getNumParameters()},
        {"numSignalInParameters", core.getNumSignalInParameters()},
        {"numSignalOutParameters", core.getNumSignalOutParameters()},
        {"numInputChannels", core.getNumInputChannels()},
        {"numOutputChannels", core.getNumOutputChannels()},
        {"numMidiInputPorts", core.getNumMidiInputPorts()},
        {"numMidiOutputPorts", core.getNumMidiOutputPorts()},
        {"externalDataRefs", describeEach(core.getNumExternalDataRefs(), dataRef)},
        {"patcherSerial", 0},
        {"inports", Json::array()},
        {"outports", Json::array()},
        {"inlets", describeEach(core.getNumInputChannels(), describeInlet)},
        {"outlets", describeEach(core.getNumOutputChannels(), outlet)},
        {"presetid", presetId(core)},
        {"meta", describeExport()},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_description OUT.cpp\n";
        // A wrong call returns 2 and a failed write returns 1, so the build stops on either and
        // can tell them apart.
        return 2;
    }
    KIVO::CoreObject core(nullptr);
    // Made before the output file is opened, so that an exception while describing leaves an
    // existing file as it was. Characters outside ASCII are escaped, which keeps the generated
    // source independent of the compiler's character set.
    const std::string text = describe(core).dump(-1, ' ', /*ensure_ascii=*/true);

    std::ofstream source(argv[1]);
    // The raw literal takes the quotes and backslashes of the JSON as they are, without a second
    // round of escaping.
    source << "// Written by write_description.\n"
           << "#include \"embedded_description.h\"\n\n"
           << "const char* const KIVO::kPatcherDescriptionText = R\"json(" << text << ")json\";\n";
    // Closing flushes what is still buffered, so a full disk may show only here; the stream is
    // therefore tested afterwards.
    source.close();
    if (!source) std::cerr << "can't write " << argv[1] << '\n';
    return source ? 0 : 1;
}
