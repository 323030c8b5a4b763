/*
 * Checks the loader that reads sound files on the main thread and hands them to the runtime in the
 * audio block. Each test calls `load`, then `handOff`, which runs the hand-off and reports whether
 * the `update` callback was given a sound. That callback keeps the memory and format for the test
 * to compare. Files on disk are ready at once, while URLs finish only after the host has run.
 */
#include <fstream>

#include "box_fixture.h"
#include "kivo_data_loader.h"
#include "realtime_probe.h"
#include "reference_renders.h"
#include "scratch_folder.h"

namespace {

using KIVO::DataType;
using testing::FieldsAre;

struct DataLoaderTest : BoxTest {
    void load(const std::string& name) { kivo_data_loader_load(loader.get(), name.c_str()); }

    /// Whether the runtime was given a sound.
    bool handOff() {
        // Cleared first, because `update` is not called when there is nothing new.
        handed = false;
        KIVO::DataLoaderHandoffData(0, nullptr, loader.get(), update, {});
        return handed;
    }

    const std::string stereo = fixtures::renderPath("sound.wav");
    const std::string fiveChannels = fixtures::renderPath("controls.wav");
    standin::Owned<_kivo_data_loader> loader{kivo_data_loader_new(2)};

    bool handed = false;
    // Only a view of the memory passed to `update`; the test does not own it.
    std::span<char> memory;
    DataType format;
    const KIVO::ExternalDataHandler::UpdateFunction update = [this](auto, char* data, size_t bytes,
                                                                    DataType type) {
        handed = true;
        memory = {data, bytes};
        format = type;
    };
};

TEST_F(DataLoaderTest, HandsTheNewestSoundOverOnceInTheAskedWidth) {
    const std::vector<float> samples = standin::readSound(stereo).samples;
    // Lets "sound.wav" be found below by its name alone.
    host.addSearchPath(fixtures::renderPath(""));
    load(fiveChannels);
    // Replaces the five-channel sound before any hand-off, so only this one is delivered, and only
    // once.
    load("sound.wav");
    ASSERT_TRUE(handOff());
    EXPECT_FALSE(handOff());
    EXPECT_STREQ(kivo_data_loader_get_last_requested(loader.get())->name, "sound.wav");
    EXPECT_THAT(format, FieldsAre(DataType::Type::Float64, 2, 44100));
    ASSERT_EQ(memory.size(), samples.size() * sizeof(double));
    // Widening a float to a double is exact, so the samples can be compared for equality.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), reinterpret_cast<double*>(memory.data())));

    loader.reset(kivo_data_loader_new(1));
    load(stereo);
    ASSERT_TRUE(handOff());
    EXPECT_EQ(format.type, DataType::Type::Float32);
    EXPECT_EQ(memory.size(), samples.size() * sizeof(float));
}

TEST_F(DataLoaderTest, TheHandOffFreesNothingEvenWhenTheMainThreadFallsBehind) {
    const std::string small = fixtures::renderPath("cloud-hold.display.wav");
    int handOffs = 0;
    // The main thread gets no turn in this loop, so sounds that were replaced pile up. After 64
    // hand-offs the loader declines the other 6 instead of freeing memory in the audio block.
    for (int i = 0; i < 70; ++i) {
        load(small);
        const test_support::RealtimeProbe probe;
        handOffs += handOff();
        ASSERT_EQ(probe.violations(), test_support::RealtimeViolations{});
    }
    EXPECT_EQ(handOffs, 64);
    host.runPending();
    // The turn of the main thread made room again, and the last sound loaded was still waiting.
    EXPECT_TRUE(handOff());
}

TEST_F(DataLoaderTest, ReportsAFileThatIsMissingOrNoSound) {
    const test_support::ScratchFolder folder;
    const std::string broken = folder / "broken.wav";
    std::ofstream(broken) << "RIFF....WAVE and nothing more";
    // The percent sign checks that the name is printed as it stands and not read as a format.
    load("100%s.wav");
    load(broken);
    EXPECT_FALSE(handOff());
    EXPECT_THAT(consoleTexts(), ElementsAre("100%s.wav: can't open file", broken + ": can't open file"));
}

TEST_F(DataLoaderTest, ReportsADownloadThatFails) {
    load("file:///nowhere/sound.wav");
    std::vector<std::string> texts;
    // The download fails at some later time, so the host runs until the console has text. Each try
    // takes the lines, and `texts` keeps the last ones taken.
    host.runUntil([&] { return !(texts = consoleTexts()).empty(); });
    EXPECT_THAT(texts, ElementsAre(testing::StartsWith("remote_resource: file:///nowhere/sound.wav: "),
                                   "Couldn't download file from file:///nowhere/sound.wav"));
}

TEST_F(DataLoaderTest, IgnoresADownloadThatIsNoLongerWanted) {
    const standin::Owned<> download(velm::new_object(velm::gensym("nobox"), velm::gensym("remote_resource")));
    // Makes the loader hear of a download that it did not ask for.
    velm::object_attach_byptr_register(loader.get(), download.get(), velm::gensym("nobox"));
    load(stereo);
    velm::call_method(download.get(), velm::gensym("download"), standin::intern("file://" + fiveChannels));
    // Waits until the download has its file; the pending work after it lets the loader receive any
    // notice.
    host.runUntil([&] { return velm::call_method(download.get(), velm::gensym("filename")) != 0; });
    host.runPending();
    ASSERT_TRUE(handOff());
    // The sound that was asked for has 2 channels and the unwanted one has 5, so the count tells
    // which was handed over.
    EXPECT_EQ(format.channels, 2U);
}

}  // namespace
