// Eight boxes play on the threaded stand-in while the main and the scheduler thread do to them, at random,
// all that a host may: parameters, presets, buffers, the transport, audio settings, and boxes that come and
// go. At rest every parameter must read the same through the box's attribute, its saved preset and the
// voice, and hold what was written last.
//
// CTest runs a bounded number of steps. QUIB_STRESS_SECONDS runs each edition for that long instead, and
// QUIB_STRESS_SEED repeats a run's choices, though not the timing of its threads.

#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "plugin_fixture.h"

namespace plugin {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kBoxes = 8;
constexpr long kBoundedSteps = 1000;
/// Jobs that may wait for the scheduler at once; the main thread posts no more meanwhile.
constexpr int kMostSchedulerJobs = 6;
constexpr size_t kMostBuffers = 6;
/// Far longer than any step takes under a sanitizer.
constexpr std::chrono::minutes kHangLimit{2};

constexpr std::array kBufferNames{"SoundFile", "ZephViz", "grains", "spare"};
constexpr size_t kPatches = fixtures::kRenderNames.size();

struct RunLength {
    unsigned long seed;
    std::chrono::seconds duration;  ///< 0 for `kBoundedSteps`.
};

RunLength runLengthFromEnvironment() {
    const char* seed = std::getenv("QUIB_STRESS_SEED");
    const char* seconds = std::getenv("QUIB_STRESS_SECONDS");
    return {seed ? std::stoul(seed) : std::random_device{}(),
            std::chrono::seconds(seconds ? std::stol(seconds) : 0)};
}

class Dice {
public:
    explicit Dice(unsigned long seed) : engine_(seed) {}

    unsigned long seed() { return engine_(); }
    bool chance(double probability) { return std::bernoulli_distribution(probability)(engine_); }
    size_t below(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(engine_); }
    double uniform(double low, double high) { return std::uniform_real_distribution(low, high)(engine_); }

    template <typename T>
    T pick(std::initializer_list<T> choices) {
        return choices.begin()[below(choices.size())];
    }
    template <typename T>
    const T& pick(const std::vector<T>& choices) {
        return choices[below(choices.size())];
    }

    /// Either end of the range or anywhere in it, and now and then a little beyond it.
    double valueFor(const ParameterRange& parameter, bool mayLeaveRange = true) {
        const double beyond = mayLeaveRange ? 1 : 0;
        switch (below(5)) {
            case 0: return parameter.minimum - beyond;
            case 1: return parameter.maximum + beyond;
            case 2: return parameter.minimum;
            default: return uniform(parameter.minimum, parameter.maximum);
        }
    }

private:
    std::mt19937_64 engine_;
};

/// Ends the program when the main thread has made no progress for a long time, since a hang reports nothing.
class Watchdog {
public:
    explicit Watchdog(std::string run) : run_(std::move(run)), thread_([this] { watch(); }) {}
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }

    /// `doing` is a literal.
    void progress(const char* doing) {
        {
            const std::lock_guard lock(mutex_);
            doing_ = doing;
            ++steps_;
        }
        woken_.notify_one();
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!ended_) {
            const long steps = steps_;
            if (!woken_.wait_for(lock, kHangLimit, [&] { return ended_ || steps_ != steps; })) {
                std::fprintf(stderr, "%s: hung while it %s\n", run_.c_str(), doing_);
                std::abort();
            }
        }
    }

    const std::string run_;
    std::mutex mutex_;
    std::condition_variable woken_;
    const char* doing_ = "started";
    long steps_ = 0;
    bool ended_ = false;
    std::thread thread_;
};

/// One threaded host of one edition, its boxes and buffers, and a count of what happened to them.
/// Everything is [main], except what the scheduler's jobs do.
class Stress {
public:
    Stress(standin::Edition edition, unsigned long seed)
        : edition_(edition), seed_(seed), dice_(seed), watchdog_(description()) {
        for (const char* name : fixtures::kRenderNames) {
            patches_.push_back(
                nlohmann::json::parse(std::ifstream(fixtures::renderPath(std::string(name) + ".json"))));
        }
        for (auto& box : boxes_) box.emplace(makeVoice());
        buffers_.emplace_back("SoundFile", sound_);
        buffers_.emplace_back("ZephViz", standin::Sound{std::vector<float>(fixtures::kDisplayFrames)});
    }

    Stress(const Stress&) = delete;
    Stress& operator=(const Stress&) = delete;
    ~Stress() {
        host_.onScheduler([] {});
    }

    std::string description() const { return nameOf(edition_) + " edition, seed " + std::to_string(seed_); }

    /// One thing that a host does, some work for the scheduler, and a little time for all to happen.
    void step() {
        switch (dice_.below(16)) {
            case 0:
            case 1:
            case 2: setParameter(); break;
            case 3:
            case 4: loadAPreset(); break;
            case 5: saveAPreset(); break;
            case 6: storeAndRecall(); break;
            case 7:
            case 8: changeBuffer(); break;
            case 9: bindBuffer(); break;
            case 10: moveTransport(); break;
            case 11: switchAudio(); break;
            case 12: remakeBox(); break;
            default: break;
        }
        postSchedulerJobs();
        watchdog_.progress("let time pass");
        host_.advance(dice_.uniform(0, 2));
        ++steps_;
    }

    /// Stops audio and waits until the readings of each box agree. Then writes a known value into every
    /// parameter of every box, from either thread and with audio on or off, and waits until each reading of
    /// each box holds it.
    void comeToRest() {
        watchdog_.progress("came to rest");
        host_.onScheduler([] {});
        host_.stopAudio();
        expectAtRest(nullptr);

        if (dice_.chance(0.5)) switchAudio();
        Written written;
        for (size_t which = 0; which < kBoxes; ++which)
            written[which] = writeLastValues(*boxes_[which], which % 2 == 1);
        host_.stopAudio();
        expectAtRest(&written);
    }

    long silencedBlocks() const {
        long silenced = silencedByFreedBoxes_;
        for (const auto& box : boxes_) silenced += plugin::silencedBlocks(*box);
        return silenced;
    }

    std::string figures() const {
        return description() + ": " + std::to_string(steps_) + " steps, " +
               std::to_string(host_.blocksPlayed()) + " blocks played, " + std::to_string(boxBlocks_) +
               " by a box, of which " + std::to_string(silencedBlocks()) +
               " silenced because the engine was busy; " + std::to_string(boxesMade_) + " boxes made, " +
               std::to_string(audioSwitches_) + " audio switches, " + std::to_string(schedulerJobs_) +
               " jobs on the scheduler";
    }

private:
    /// It strikes a note in every block, and counts its blocks.
    standin::Box makeVoice() {
        standin::BlockHooks hooks = playingNotes();
        hooks.after = [this](const standin::Signals&) { boxBlocks_.fetch_add(1, std::memory_order_relaxed); };
        return host_.makeVoice({}, std::move(hooks));
    }

    standin::Box& anyBox() { return *boxes_[dice_.below(kBoxes)]; }
    const char* anyBufferName() { return kBufferNames[dice_.below(kBufferNames.size())]; }

    nlohmann::json drawPreset(Dice& dice) const {
        if (dice.chance(0.3)) return dice.pick(patches_);
        nlohmann::json preset = nlohmann::json::object();
        for (size_t entries = dice.below(20); entries > 0; --entries) {
            const ParameterRange& parameter = dice.pick(parameters_);
            preset[placeOf(parameter.id)] = dice.valueFor(parameter);
        }
        return preset;
    }

    void expectComplete(const nlohmann::json& preset) const {
        for (const ParameterRange& parameter : parameters_) {
            const auto place = placeOf(parameter.id);
            if (!preset.contains(place) || !preset.at(place).is_number()) {
                ADD_FAILURE() << description() << ": a saved preset lacks " << parameter.id;
                return;
            }
        }
    }

    void saveAPreset() {
        watchdog_.progress("saved a preset");
        expectComplete(plugin::savePreset(anyBox()));
    }

    void setParameter() {
        watchdog_.progress("set a parameter");
        const ParameterRange& parameter = dice_.pick(parameters_);
        anyBox().set(parameter.id, {dice_.valueFor(parameter)});
    }

    void loadAPreset() {
        watchdog_.progress("loaded a preset");
        standin::Box& box = anyBox();
        if (dice_.chance(0.3)) return plugin::loadPreset(box, plugin::savePreset(anyBox()));
        plugin::loadPreset(box, drawPreset(dice_));
        for (const char* id : {"Grains/pFileSR", "Position/pFileSR"}) box.set(id, {sound_.sampleRate});
    }

    /// Through the host's own preset store.
    void storeAndRecall() {
        watchdog_.progress("stored and recalled a preset");
        standin::Box& box = anyBox();
        standin::PresetBuffer presets;
        presets.store(box);
        setParameter();
        presets.recall();
    }

    standin::Sound drawSound() {
        if (dice_.chance(0.5)) return sound_;
        standin::Sound sound{
            .samples = {}, .channels = dice_.pick({1L, 2L}), .sampleRate = dice_.pick({22050.0, 48000.0})};
        sound.samples.resize(static_cast<size_t>(dice_.pick({0L, 1L, 2L, 3000L, 50000L}) * sound.channels));
        for (float& sample : sound.samples) sample = static_cast<float>(dice_.uniform(-1, 1));
        return sound;
    }

    void changeBuffer() {
        watchdog_.progress("changed a buffer");
        const char* name = anyBufferName();
        if (buffers_.empty() || (buffers_.size() < kMostBuffers && dice_.chance(0.3))) {
            buffers_.emplace_back(name, drawSound());
            return;
        }
        const size_t which = dice_.below(buffers_.size());
        standin::SampleBuffer& buffer = buffers_[which];
        switch (dice_.below(5)) {
            case 0: buffers_.erase(buffers_.begin() + static_cast<long>(which)); break;
            case 1: buffer.rename(name); break;
            case 2:
                buffer.resize(dice_.pick({0L, 1L, 2L, 66L, 500L, 100000L}), dice_.pick({1L, 2L, 3L}));
                break;
            case 3: buffer.setSampleRate(dice_.pick({22050.0, 44100.0, 96000.0})); break;
            default: buffer.assign(drawSound()); break;
        }
    }

    void bindBuffer() {
        watchdog_.progress("bound a buffer");
        anyBox().set(dice_.pick({"SoundFile", "ZephViz"}), {anyBufferName()});
    }

    void moveTransport() {
        watchdog_.progress("moved the transport");
        if (dice_.chance(0.05)) return standin::replaceTransport();
        standin::setTransportState({.tempo = dice_.uniform(40, 240),
                                    .running = dice_.chance(0.7),
                                    .beats = dice_.uniform(0, 64),
                                    .numerator = dice_.pick({3L, 4L, 7L}),
                                    .denominator = dice_.pick({4L, 8L})});
    }

    void switchAudio() {
        watchdog_.progress("switched audio");
        ++audioSwitches_;
        if (standin::chain::isOn() && dice_.chance(0.5)) return host_.stopAudio();

        standin::AudioSettings settings{
            .sampleRate = dice_.pick({22050.0, 44100.0, 44100.5, 48000.0, 96000.0}),
            .blockSize = dice_.pick({1L, 17L, 64L, 64L, 256L, 2027L}),
            .vectorSize = dice_.pick({0L, 0L, 16L, 512L})};
        if (dice_.chance(0.3)) {
            // Blocks of changing length, none longer than announced.
            const long longest = std::max(settings.blockSize, settings.vectorSize);
            settings.blockLength = [lengths = std::make_shared<Dice>(dice_.seed()), longest] {
                return static_cast<long>(lengths->below(static_cast<size_t>(longest))) + 1;
            };
        }
        host_.startAudio(settings);
    }

    void remakeBox() {
        watchdog_.progress("remade a box");
        std::optional<standin::Box>& box = boxes_[dice_.below(kBoxes)];
        host_.onScheduler([] {});  // the scheduler's jobs may hold the box
        silencedByFreedBoxes_ += plugin::silencedBlocks(*box);
        box.reset();
        box.emplace(makeVoice());
        ++boxesMade_;
        if (dice_.chance(0.5)) loadReferencePatch(*box, fixtures::kRenderNames[dice_.below(kPatches)]);
    }

    void postSchedulerJobs() {
        for (size_t jobs = dice_.below(3); jobs > 0 && waitingJobs_ < kMostSchedulerJobs; --jobs) {
            ++waitingJobs_;
            ++schedulerJobs_;
            host_.postToScheduler([this, &box = anyBox(), seed = dice_.seed()] {
                runSchedulerJob(box, seed);
                --waitingJobs_;
            });
        }
    }

    /// [scheduler]
    void runSchedulerJob(standin::Box& box, unsigned long seed) const {
        Dice dice(seed);
        const ParameterRange& parameter = dice.pick(parameters_);
        try {
            switch (dice.below(4)) {
                case 0: box.set(parameter.id, {dice.valueFor(parameter)}); break;
                case 1: plugin::loadPreset(box, drawPreset(dice)); break;
                case 2: expectComplete(savePreset(box)); break;
                default: box.number(parameter.id); break;
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << description() << ", on the scheduler: " << error.what();
        }
    }

    /// Loads a full preset and sets a few module parameters after it, and gives each parameter's value.
    std::vector<double> writeLastValues(standin::Box& box, bool onScheduler) {
        nlohmann::json preset = plugin::savePreset(box);
        for (const ParameterRange& parameter : parameters_) {
            if (dice_.chance(0.3)) preset[placeOf(parameter.id)] = dice_.valueFor(parameter, false);
        }
        std::vector<double> values;
        for (const ParameterRange& parameter : parameters_)
            values.push_back(preset.at(placeOf(parameter.id)));

        // A note control would pass its value on to the modules.
        std::vector<std::pair<size_t, double>> sets;
        for (size_t count = dice_.below(6); count > 0; --count) {
            const size_t index = dice_.below(parameters_.size());
            if (parameters_[index].isNoteControl()) continue;
            sets.emplace_back(index, values[index] = dice_.valueFor(parameters_[index], false));
        }
        const auto write = [&] {
            plugin::loadPreset(box, preset);
            for (const auto& [index, value] : sets) box.set(parameters_[index].id, {value});
        };
        onScheduler ? host_.onScheduler(write) : write();
        return values;
    }

    /// Each box's value for each parameter, by index.
    using Written = std::array<std::vector<double>, kBoxes>;

    /// Waits until the readings of each box agree, and hold what was written if that is given.
    void expectAtRest(const Written* written) {
        std::vector<std::string> disagreements;
        try {
            host_.runUntil([&] {
                disagreements.clear();
                for (size_t which = 0; which < kBoxes; ++which) {
                    compare(which, written ? &(*written)[which] : nullptr, disagreements);
                }
                return disagreements.empty();
            });
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << error.what() << ": " << testing::PrintToString(disagreements);
        }
    }

    /// The attribute as the main thread reads it; as the scheduler does, which in the DAW-hosted edition asks
    /// the voice itself; and the saved preset, which the voice writes.
    void compare(size_t which, const std::vector<double>* written, std::vector<std::string>& disagreements) {
        standin::Box& box = *boxes_[which];
        std::vector<double> voice;
        host_.onScheduler([&] {
            for (const ParameterRange& parameter : parameters_) voice.push_back(box.number(parameter.id));
        });
        const nlohmann::json preset = plugin::savePreset(box);
        for (size_t index = 0; index < parameters_.size(); ++index) {
            const std::string& id = parameters_[index].id;
            const double attribute = box.number(id), saved = preset.value(placeOf(id), -1e300);
            const double wanted = written ? (*written)[index] : saved;
            if (attribute == wanted && saved == wanted && voice[index] == wanted) continue;
            disagreements.push_back("box " + std::to_string(which) + " " + id + ": written " +
                                    (written ? std::to_string(wanted) : "nothing") + ", attribute " +
                                    std::to_string(attribute) + ", preset " + std::to_string(saved) +
                                    ", voice " + std::to_string(voice[index]));
        }
    }

    const standin::Edition edition_;
    const unsigned long seed_;
    Dice dice_;
    Watchdog watchdog_;
    const standin::Sound sound_ = referenceSound();
    std::vector<nlohmann::json> patches_;
    const std::vector<ParameterRange>& parameters_ = parameterRanges();

    // Before the host, whose threads use them until it has gone.
    std::atomic<int> waitingJobs_ = 0;
    std::atomic<long> boxBlocks_ = 0;

    PluginHost host_{{.edition = edition_, .threading = standin::Threading::Threaded}};
    std::vector<standin::SampleBuffer> buffers_;
    std::array<std::optional<standin::Box>, kBoxes> boxes_;

    long steps_ = 0;
    long boxesMade_ = kBoxes;
    long audioSwitches_ = 0;
    long schedulerJobs_ = 0;
    long silencedByFreedBoxes_ = 0;
};

struct StressTest : testing::TestWithParam<standin::Edition> {};

TEST_P(StressTest, EightBoxesOnRealThreads) {
    const RunLength length = runLengthFromEnvironment();
    SCOPED_TRACE("seed " + std::to_string(length.seed));
    Stress stress(GetParam(), length.seed);
    std::cout << stress.description() << std::endl;  // for a crash, which prints nothing of the kind

    const auto end = Clock::now() + length.duration;
    for (long step = 0; length.duration.count() > 0 ? Clock::now() < end : step < kBoundedSteps; ++step) {
        stress.step();
        if (testing::Test::HasFailure()) break;
    }
    stress.comeToRest();
    if (GetParam() == standin::Edition::Standalone) {
        EXPECT_EQ(stress.silencedBlocks(), 0);
    }
    std::cout << stress.figures() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Editions, StressTest, testing::ValuesIn(kEditions),
                         [](const auto& test) { return nameOf(test.param); });

}  // namespace
}  // namespace plugin
