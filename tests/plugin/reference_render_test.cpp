/*
 * Plays stored control signals through the loaded library and compares both the sound and the
 * display buffer with stored renders, for each edition and render name. Each pass builds its own
 * host, buffers and box, so nothing in them carries over to the next.
 */
#include "fixed_seeds.h"
#include "plugin_fixture.h"

namespace plugin {
namespace {

using fixtures::Channels;

Channels readRender(const std::string& file) {
    return fixtures::readSound(fixtures::renderPath(file));
}

// The first control channel sets how long to play, so the others must be at least as long.
Channels play(PluginHost& host, standin::Box& box, const Channels& controls, size_t blockSize) {
    host.startAudio({.sampleRate = fixtures::kRenderRate, .blockSize = static_cast<long>(blockSize)});
    Channels outputs(box.outlets().size());
    for (size_t start = 0; start < controls[0].size(); start += blockSize) {
        // The last block takes what is left: 100 frames in blocks of 64 play as 64 and then 36.
        const size_t frames = std::min(blockSize, controls[0].size() - start);
        for (size_t i = 0; i < controls.size(); ++i)
            std::copy_n(&controls[i][start], frames, box.input(i).begin());
        host.processBlock(static_cast<long>(frames));
        for (size_t i = 0; i < outputs.size(); ++i) {
            std::copy_n(box.output(i).begin(), frames, std::back_inserter(outputs[i]));
        }
    }
    return outputs;
}

TEST(ReferenceRenders, MatchThroughTheLibraryInBothEditions) {
    const Channels controls = readRender("controls.wav");
    for (const standin::Edition edition : kEditions) {
        for (const std::string name : fixtures::kRenderNames) {
            SCOPED_TRACE(name + " " + nameOf(edition));
            PluginHost host({.edition = edition});
            const standin::SampleBuffer sound("sound", referenceSound());
            const standin::SampleBuffer display("ZephViz", {std::vector<float>(fixtures::kDisplayFrames)});
            // Restarted before the box is made, so that a pass does not depend on what earlier
            // passes drew.
            fixtures::restartSeeds();
            standin::Box box = host.makeVoice({"@SoundFile", "sound"});
            loadReferencePatch(box, name);

            EXPECT_TRUE(fixtures::matches(play(host, box, controls, 64), readRender(name + ".wav")));
            // Read only after play has returned, since the display is filled while the blocks are
            // processed.
            const std::vector<float> drawn = display.read().samples;
            EXPECT_TRUE(fixtures::matches({{drawn.begin(), drawn.end()}}, readRender(name + ".display.wav")));
            EXPECT_TRUE(standin::takeConsoleLines().empty());
        }
    }
}

}  // namespace
}  // namespace plugin
