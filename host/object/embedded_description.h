#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KIVO {

/// What the compiled-in patcher says about itself, as compact JSON. The build generates its definition
/// (description/write_description.cpp).
extern const char* const kPatcherDescriptionText;

/// That text, parsed when the plug-in is loaded. A box makes its inlets and outlets from it.
extern const nlohmann::json patcher_description;

/// The presets that come with the patcher: none.
extern const nlohmann::json patcher_presets;

/// Whether an inport is one of the patcher's inlets ("in1", "in2"...) and not a named port.
bool isInletTag(const std::string& tag);

}  // namespace KIVO
