#include "plugin_fixture.h"

namespace plugin {
namespace {

/// Most of what could go wrong here shows under the sanitizers, or as a hang.
TEST(Teardown, BoxesGoWhileBlocksAndTimersRun) {
    for (const standin::Edition edition : kEditions) {
        PluginHost host({.edition = edition, .threading = standin::Threading::Threaded});
        const standin::SampleBuffer sound("SoundFile", referenceSound());
        for (int round = 0; round < 40; ++round) {
            if (round % 10 == 0) round % 20 == 0 ? host.configureAudio({.blockSize = 8}) : host.startAudio();
            standin::Box box = host.makeVoice({}, playingNotes());
            host.advance(round % 3);
            loadReferencePatch(box, "cloud-hold");
            host.onScheduler([&] { box.set("Amp/pLevel", {-round}); });
            host.advance(round % 2);
        }
        EXPECT_EQ(standin::transportUsers(), 0);
        EXPECT_TRUE(standin::takeConsoleLines().empty());
    }
}

}  // namespace
}  // namespace plugin
