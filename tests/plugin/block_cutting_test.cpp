// However a host cuts the frames into blocks, at whatever rate, the box sounds the same, and a block touches
// its own frames of the outputs and nothing else.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "fixed_seeds.h"
#include "plugin_fixture.h"

namespace plugin {
namespace {

using fixtures::Channels;

/// A NaN that no arithmetic makes, for samples that nothing should write.
constexpr std::uint64_t kMarkBits = 0x7ff8'0000'dead'beefULL;
const double kMark = std::bit_cast<double>(kMarkBits);

bool isMark(double sample) {
    return std::bit_cast<std::uint64_t>(sample) == kMarkBits;
}

/// A box's vectors in the caller's memory, with marked guards before and behind each block.
class GuardedVectors {
public:
    /// Beyond this much a write that runs on from the block's own frames is not looked for.
    static constexpr long kGuard = 64;

    GuardedVectors(size_t inputs, size_t outputs, long mostFrames)
        : inputs_(inputs, std::vector<double>(mostFrames + 2 * kGuard, kMark)),
          outputs_(outputs, inputs_[0]),
          sent_(inputs) {
        for (auto& input : inputs_) inputPointers_.push_back(input.data() + kGuard);
        for (auto& output : outputs_) outputPointers_.push_back(output.data() + kGuard);
    }

    void connect(standin::Box& box) { box.connect(inputPointers_, outputPointers_); }

    /// The controls' frames from `start` on in the inputs, and marks in every guard and output.
    void fill(const Channels& controls, size_t start, long frames) {
        frames_ = frames;
        for (size_t i = 0; i < inputs_.size(); ++i) {
            std::copy_n(&controls[i][start], frames, inputPointers_[i]);
            std::fill_n(inputPointers_[i] + frames, kGuard, kMark);
            sent_[i].assign(inputs_[i].begin(), inputs_[i].begin() + frames + 2 * kGuard);
        }
        for (auto& output : outputs_) std::fill_n(output.begin(), frames + 2 * kGuard, kMark);
    }

    /// Every output frame of the block written, no guard, and no input.
    testing::AssertionResult check() const {
        for (size_t i = 0; i < inputs_.size(); ++i) {
            if (std::memcmp(inputs_[i].data(), sent_[i].data(), sent_[i].size() * sizeof(double)) != 0)
                return testing::AssertionFailure() << "input " << i << " was changed";
        }
        for (size_t i = 0; i < outputs_.size(); ++i) {
            for (long frame = -kGuard; frame < frames_ + kGuard; ++frame) {
                const bool inBlock = frame >= 0 && frame < frames_;
                if (isMark(outputPointers_[i][frame]) == inBlock)
                    return testing::AssertionFailure()
                           << "output " << i << ", frame " << frame << " of " << frames_
                           << (inBlock ? ": not written" : ": written");
            }
        }
        return testing::AssertionSuccess();
    }

    std::span<const double> output(size_t outlet) const { return {outputPointers_[outlet], size_t(frames_)}; }

private:
    std::vector<std::vector<double>> inputs_, outputs_, sent_;
    std::vector<double*> inputPointers_, outputPointers_;
    long frames_ = 0;
};

/// One block. With `preparedFor`, audio starts again before it, with vectors of that size and the host's
/// block size no longer than 64: the box must prepare for the longer of the two.
struct Block {
    long frames;
    long preparedFor = 0;
};
using Cutting = std::vector<Block>;

constexpr long kFrames = 40000;
constexpr std::array<long, 5> kBlockSizes = {1, 17, 64, 2027, 16384};
constexpr long kLongest = kBlockSizes.back();

Cutting evenly(long size) {
    Cutting blocks;
    for (long start = 0; start < kFrames; start += size) blocks.push_back({std::min(size, kFrames - start)});
    blocks.front().preparedFor = size;
    return blocks;
}

/// Blocks of lengths up to `most`, spread evenly over their logarithm, as long as there are frames left.
void addRandomBlocks(Cutting& blocks, long frames, long most, std::mt19937& random) {
    std::uniform_real_distribution<double> exponent(0, std::log(most + 1.0));
    for (long left = frames; left > 0;) {
        const long length = std::min({left, most, static_cast<long>(std::exp(exponent(random)))});
        blocks.push_back({std::max(length, 1L)});
        left -= blocks.back().frames;
    }
}

Cutting atRandom(std::mt19937& random) {
    Cutting blocks;
    addRandomBlocks(blocks, kFrames, kLongest, random);
    blocks.front().preparedFor = kLongest;
    return blocks;
}

/// Stretches of random blocks, each prepared anew for one of the block sizes.
Cutting preparedAgainAndAgain(std::mt19937& random) {
    Cutting blocks;
    for (long done = 0; done < kFrames;) {
        const long size = kBlockSizes[random() % kBlockSizes.size()];
        const long stretch = std::min(kFrames - done, std::uniform_int_distribution<long>(1, 8000)(random));
        const size_t first = blocks.size();
        addRandomBlocks(blocks, stretch, size, random);
        blocks[first].preparedFor = size;
        done += stretch;
    }
    return blocks;
}

/// The reference renders' controls, over and over.
Channels controls() {
    const Channels once = fixtures::readSound(fixtures::renderPath("controls.wav"));
    Channels repeated(once.size());
    for (size_t i = 0; i < once.size(); ++i) {
        for (long frame = 0; frame < kFrames; ++frame) repeated[i].push_back(once[i][frame % once[i].size()]);
    }
    return repeated;
}

/// A patch played at a rate in an edition, and the seed from which its random blocks are drawn.
struct Setting {
    double hertz;
    const char* patch;
    standin::Edition edition;
    unsigned seed;
};

/// The three outputs and, last, the display.
Channels play(const Setting& setting, const Cutting& blocks) {
    static const Channels inputs = controls();
    PluginHost host({.edition = setting.edition});
    const standin::SampleBuffer sound("SoundFile", referenceSound());
    const standin::SampleBuffer display("ZephViz", {std::vector<float>(fixtures::kDisplayFrames)});
    fixtures::restartSeeds();
    standin::Box box = host.makeVoice();
    loadReferencePatch(box, setting.patch);
    GuardedVectors vectors(inputs.size(), box.outlets().size(), kLongest);
    vectors.connect(box);
    // First for another rate and size, so that what depends on them has to follow a new preparation.
    host.startAudio({.sampleRate = setting.hertz == 48000 ? 96000.0 : 48000.0, .blockSize = 512});

    Channels outputs(box.outlets().size() + 1);
    testing::AssertionResult kept = testing::AssertionSuccess();
    size_t start = 0;
    for (const Block& block : blocks) {
        if (block.preparedFor > 0)
            host.startAudio({.sampleRate = setting.hertz,
                             .blockSize = std::min(block.preparedFor, 64L),
                             .vectorSize = block.preparedFor});
        vectors.fill(inputs, start, block.frames);
        host.processBlock(block.frames);
        if (kept && !(kept = vectors.check())) kept << " in the block from frame " << start;
        for (size_t i = 0; i + 1 < outputs.size(); ++i) {
            const std::span<const double> output = vectors.output(i);
            outputs[i].insert(outputs[i].end(), output.begin(), output.end());
        }
        start += block.frames;
    }
    EXPECT_TRUE(kept);
    const std::vector<float> drawn = display.read().samples;
    outputs.back().assign(drawn.begin(), drawn.end());
    return outputs;
}

double peakOf(const std::vector<double>& samples) {
    double peak = 0;
    for (const double sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

using BlockCutting = testing::TestWithParam<Setting>;

TEST_P(BlockCutting, TheSoundDoesNotDependOnTheBlocks) {
    const Setting& setting = GetParam();
    SCOPED_TRACE(testing::Message() << "seed " << setting.seed);
    std::mt19937 random(setting.seed);
    const Channels expected = play(setting, evenly(64));
    ASSERT_GT(peakOf(expected[0]), 1e-3) << "silence matches too easily";

    std::vector<std::pair<std::string, Cutting>> cuttings;
    for (const long size : kBlockSizes) {
        if (size != 64) cuttings.emplace_back("blocks of " + std::to_string(size), evenly(size));
    }
    cuttings.emplace_back("blocks of random lengths", atRandom(random));
    cuttings.emplace_back("blocks prepared anew", preparedAgainAndAgain(random));
    for (const auto& [name, blocks] : cuttings) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fixtures::matches(play(setting, blocks), expected));
    }
}

using enum standin::Edition;
INSTANTIATE_TEST_SUITE_P(Rates, BlockCutting,
                         testing::Values(Setting{8000, "cloud-hold", Standalone, 1},
                                         Setting{11025, "cloud-synced-square", Daw, 2},
                                         Setting{44099.7, "overlap-ratio-ramp", Standalone, 3},
                                         Setting{48000, "overlap-sine", Daw, 4},
                                         Setting{96000, "segment-glide", Standalone, 5},
                                         Setting{192000, "segment-triangle", Daw, 6},
                                         Setting{768000, "overlap-sine", Standalone, 7}),
                         [](const auto& test) { return "Seed" + std::to_string(test.param.seed); });

TEST(BlockLength, BeyondWhatWasPreparedForGivesSilenceAndStaysInside) {
    for (const long size : kBlockSizes) {
        SCOPED_TRACE(testing::Message() << "prepared for " << size);
        PluginHost host;
        const standin::SampleBuffer sound("SoundFile", referenceSound());
        standin::Box box = host.makeVoice();
        loadReferencePatch(box, "overlap-sine");
        GuardedVectors vectors(box.signalInlets(), box.outlets().size(), size + 1);
        vectors.connect(box);
        host.startAudio({.blockSize = size});
        const Channels controls(box.signalInlets(), std::vector<double>(size + 1, 1.0));
        for (const long frames : {size, size + 1}) {
            vectors.fill(controls, 0, frames);
            host.processBlock(frames);
            EXPECT_TRUE(vectors.check());
        }
        for (size_t i = 0; i < box.outlets().size(); ++i)
            EXPECT_EQ(peakOf({vectors.output(i).begin(), vectors.output(i).end()}), 0);
    }
}

}  // namespace
}  // namespace plugin
