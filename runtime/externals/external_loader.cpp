#include "externals/external_loader.h"

namespace KIVO {
namespace {

std::shared_ptr<ExternalModule> moduleNamed(const char* name, const char* directory) {
    std::shared_ptr<ExternalModule>& module = loadedExternals[name];
    if (!module) module = std::make_shared<ExternalModule>(name, directory);
    return module;
}

}  // namespace

ExternalLoader::ExternalLoader(const char* /*unused*/, const char* name, const char* directory)
    : module_(moduleNamed(name, directory)), handle_(module_->createExternal()) {}

}  // namespace KIVO

KIVO::ExternalLoader* ExternalLoaderFactory(const char* unused, const char* name, const char* directory) {
    return new KIVO::ExternalLoader(unused, name, directory);
}
