/*
 * Puts together the running host and passes its calls on. Building a Host builds State, whose
 * members claim the process, take the main role, and make the application, the patcher and the
 * timeline. After that, the timeline moves time and runs work in the right role, while the signal
 * chain admits boxes and holds the audio settings. Both are used together for blocks, which need a
 * chain that has been configured and started.
 */
#include "driver/host.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

#include "driver/application.h"
#include "driver/timeline.h"
#include "kernel/scheduling.h"
#include "media/search_path.h"

namespace standin {
namespace {

constexpr std::chrono::minutes kPatience{1};

/// Makes sure of being the only host, and leaves nothing of an earlier one in place.
struct FreshStart {
    static inline std::atomic<bool> hostExists = false;

    FreshStart() {
        // The exchange tests and sets in one step, so of two hosts built at the same time just one
        // gets past. When this throws, the destructor does not run, and the flag stays set for the
        // host that exists.
        if (hostExists.exchange(true)) throw std::runtime_error("there is a host already");
        registerHostClasses();
        chain::configure({});
        replaceTransport();
        clearSearchPath();
        takeConsoleLines();
    }
    ~FreshStart() { hostExists = false; }
};

}  // namespace

struct Host::State {
    explicit State(const HostOptions& options)
        : application(makeApplication(options.isLibrary)),
          patcher(makePatcher(options.edition == Edition::Daw, options.deviceClass)),
          timeline(options.threading == Threading::Threaded) {}

    // The order of the members matters. The claim comes first, so a second host fails before it
    // makes an application, and is given up last. The timeline is destroyed first, which joins its
    // threads while the patcher and the application still exist.
    FreshStart start;
    ScopedRole role{Role::Main};
    Owned<> application;
    ScopedBinding applicationBinding{"velm", application.get()};
    Owned<> patcher;
    Timeline timeline;
};

Host::Host(const HostOptions& options) : state_(std::make_unique<State>(options)) {
    setDownloadLimits(options.downloads);
}

Host::~Host() {
    // The body runs before state_ is destroyed, so audio stops while the timeline is still there.
    configureAudio({});
}

void Host::addSearchPath(const std::filesystem::path& folder) {
    addToSearchPath(folder);
}

void Host::loadPlugin(const std::filesystem::path& package, const std::string& name) {
    // The package joins the search path first, so its files can already be found while ext_main
    // runs.
    addSearchPath(package);
    const auto file = std::filesystem::absolute(package) / "externals" / (name + ".so");
    // It is never closed: its classes last as long as the process.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = library ? dlsym(library, "ext_main") : nullptr;
    // This covers both failures, since dlerror describes the latest one: the library did not open,
    // or it has no ext_main.
    if (!entry) throw std::runtime_error(dlerror());
    reinterpret_cast<velm::entry_point*>(entry)(library);
}

Box Host::makeBox(const std::string& className, const Atoms& arguments, BlockHooks hooks) {
    // The patcher is bound to "#P" just for this call, so that the box can look it up while it is
    // being made.
    const ScopedBinding patcher("#P", state_->patcher.get());
    velm::symbol* name = intern(className);
    Owned<> object(velm::new_object(velm::gensym("box"), name, name, arguments.size(), arguments.data()));
    if (!object) throw std::runtime_error(className + ": no such box can be made");
    SignalSlot* signals = chain::admit(object.get(), std::move(hooks));
    return {std::move(object), signals};
}

void Host::configureAudio(const AudioSettings& settings) {
    // The negated comparison also turns away NaN, which `sampleRate < 0` would let through.
    if (!(settings.sampleRate >= 0) || settings.blockSize < 0) {
        throw std::runtime_error("the sample rate and the block size must not be negative");
    }
    stopAudio();
    chain::configure(settings);
}

void Host::startAudio(const AudioSettings& settings) {
    if (!(settings.sampleRate > 0) || settings.blockSize < 1) {
        throw std::runtime_error("audio needs a positive sample rate and block size");
    }
    // This stops a running chain before the settings change. It would accept zeros, hence the
    // stricter test above.
    configureAudio(settings);
    chain::start();
}

void Host::stopAudio() {
    chain::stop();
}

void Host::processBlock(long frames) {
    // With real threads, the audio thread plays the blocks itself. Zero frames are refused because
    // the timeline takes 0 as "use the block size of the settings".
    if (state_->timeline.isThreaded() || !chain::isOn() || frames < 1) {
        throw std::runtime_error("a block needs frames, and a stepped host with audio on");
    }
    state_->timeline.playBlock(frames);
}

void Host::advance(double milliseconds) {
    // The end is fixed once, and whole blocks may pass it: with blocks of 10 ms, advancing 25 ms
    // from 0 plays three and ends at 30. With audio off, a stepped host stops exactly at the end.
    const double end = now() + milliseconds;
    while (now() < end) state_->timeline.step(end);
    runPending();
}

void Host::runPending() {
    state_->timeline.runPending();
}

void Host::runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Waiting work runs before the first test, so a condition that it fulfils costs no host time.
    // The deadline is in real time and is looked at between steps only, so it cannot interrupt a
    // function that hangs.
    for (runPending(); !done(); state_->timeline.step(now() + 1)) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the host waited in vain");
    }
}

void Host::onScheduler(const std::function<void()>& function) {
    state_->timeline.runAs(Role::Scheduler, function);
}

void Host::onAudio(const std::function<void()>& function) {
    state_->timeline.runAs(Role::Audio, function);
}

void Host::postToScheduler(std::function<void()> function) {
    state_->timeline.post(Role::Scheduler, std::move(function));
}

double Host::now() const {
    return currentTime();
}

long Host::blocksPlayed() const {
    return state_->timeline.blocksPlayed();
}

}  // namespace standin
