// Every global of the runtime, and all that it does at load time, in its order.
//
// Whatever uses the runtime refers to `Platform::instance_`, so the linker always takes this file. A
// library's initialisers run in link order, so these come after those of the host code that links it.

#include "KIVO.h"

#include "externals/dynamic_symbol_registry.h"
#include "externals/external_loader.h"

namespace KIVO {

// Constant-initialised, so that initialisers that run earlier can already allocate and log.
constinit PlatformInterfaceStdLib platformInstance;
constinit Platform Platform::instance_{&platformInstance};
constinit Logger s_logger_instance;
constinit LoggerInterface* console = &s_logger_instance;

StringMap<std::shared_ptr<ExternalModule>> loadedExternals;

namespace {

const struct LoadTimeSetUp {
    LoadTimeSetUp() {
        // Replaces any platform that the initialisers of the host code, which ran first, made current.
        Platform::instance() = &platformInstance;
        DynamicSymbolRegistry::registerSymbol("ExternalLoaderFactory",
                                              reinterpret_cast<void*>(&ExternalLoaderFactory));
        DynamicSymbolRegistry::registerSymbol("console", &console);
    }
} loadTimeSetUp;

}  // namespace
}  // namespace KIVO
