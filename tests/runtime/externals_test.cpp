/*
 * Checks how externals are found and linked: symbols registered before the tests run, modules
 * shared by loaders of one name, and host functions looked up by name. A lookup yields an untyped
 * pointer that the caller casts to the real signature; the loader passed as first argument leads
 * to the engine and patcher it was linked with.
 */
#include "externals/dynamic_symbol_registry.h"
#include "externals/host_functions.h"
#include "rig.h"

namespace KIVO {
namespace {

using Externals = Rig;

TEST_F(Externals, TheFactoryAndTheConsoleAreRegisteredAtLoadTime) {
    const auto& symbols = DynamicSymbolRegistry::symbols();
    ASSERT_EQ(symbols.size(), 2U);
    EXPECT_STREQ(symbols[0].name.data(), "ExternalLoaderFactory");
    EXPECT_EQ(symbols[0].symbol, reinterpret_cast<void*>(&ExternalLoaderFactory));
    EXPECT_STREQ(symbols[1].name.data(), "console");
    EXPECT_EQ(symbols[1].symbol, &console);
}

TEST_F(Externals, LoadersOfOneNameShareAModuleThatDoesNothing) {
    const HolderPtr<ExternalLoader> first(ExternalLoaderFactory("", "echo", "here"));
    ExternalLoader second("", "echo", "elsewhere");
    EXPECT_EQ(&first->module(), &second.module());
    // The first loader's folder counts; "elsewhere" has no effect, as the module already exists.
    EXPECT_STREQ(second.module().path().c_str(), "here/echo");
    EXPECT_FALSE(second.module().isValid());

    second.initialize();
    // An invalid module processes nothing, so the null buffers are not read.
    second.process(nullptr, 0, nullptr, 0, 64);
    EXPECT_EQ(second.getNumParameters(), 0U);
    EXPECT_EQ(second.getParameterId(0), nullptr);
}

TEST_F(Externals, HostFunctionsAreFoundByTheirWholeNameAndLeadToTheEngine) {
    EXPECT_EQ(hostFunctionGetter("log"), reinterpret_cast<void*>(&consolelog));
    for (const char* name : {"", "logs", "sendMidi"}) EXPECT_EQ(hostFunctionGetter(name), nullptr) << name;

    ExternalLoader loader("", "echo", "here");
    loader.link(&engine(), patcher);
    EXPECT_EQ(reinterpret_cast<decltype(&getCurrentTime)>(hostFunctionGetter("getCurrentTime"))(&loader),
              100);
    reinterpret_cast<decltype(&sendOutlet)>(hostFunctionGetter("sendOutlet"))(&loader, nullptr, 1, 0.5, 0);
    EXPECT_THAT(patcher->takeLog(), ElementsAre("outlet 1 0.5 @ once"));
}

}  // namespace
}  // namespace KIVO
