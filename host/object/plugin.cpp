// What happens when Velm loads the plug-in, in its order: the framework's symbols and styles (inline, in its
// headers), the globals below, the runtime's set-up (KIVO.cpp, later in the link), and then `ext_main`.

#include <nlohmann/json.hpp>
#include <regex>

#include "embedded_description.h"
#include "kivo_external_wrapper.h"
#include "velm_platform.h"

const nlohmann::json KIVO::patcher_description = nlohmann::json::parse(kPatcherDescriptionText);
const nlohmann::json KIVO::patcher_presets = nlohmann::json::parse("{}");

namespace {

const std::regex inportEventInRegex("^in[[:digit:]]+$");

/// The runtime's set-up puts its own platform in place again, until "velmclass_setup".
const struct PlatformSetUp {
    PlatformSetUp() { KIVO::Platform::instance() = &velmPlatformInstance; }
} platformSetUp;

}  // namespace

bool KIVO::isInletTag(const std::string& tag) {
    return std::regex_match(tag, inportEventInRegex);
}

/// [main] The plug-in's entry point.
VELM_API void ext_main(void* resources) {
    quon::wrap_as_velm_external<kivo_external_wrapper>("kivo_external_wrapper", "quib_mono_24~", resources);
}
