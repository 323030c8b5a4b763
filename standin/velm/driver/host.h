#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/box.h"
#include "kernel/console.h"
#include "kernel/signal_chain.h"
#include "kernel/transport.h"
#include "media/downloads.h"

namespace standin {

enum class Edition { Standalone, Daw };

enum class Threading {
    /// The caller takes the three roles in turn, and time moves only when it says so.
    Stepped,
    /// The caller is the main thread; the scheduler and audio threads are real, and time moves by itself.
    Threaded,
};

struct HostOptions {
    Edition edition = Edition::Standalone;
    Threading threading = Threading::Stepped;
    std::string deviceClass = "device";  ///< The class of the DAW's device; empty for no device.
    bool isLibrary = false;              ///< The application's attribute "islib".
    DownloadLimits downloads = {};       ///< For "remote_resource" and the buffers' "url".
};

/// The running application; one at a time. It starts at time 0 with audio off and the transport stopped.
/// Classes and plug-ins stay for the next one. Boxes and buffers must go before it does.
/// Everything is [main] unless marked.
class Host {
public:
    explicit Host(const HostOptions& options = {});
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    /// The folder and those below it are searched for files.
    void addSearchPath(const std::filesystem::path& folder);

    /// Puts a package on the search path, opens `externals/NAME.so` in it and calls its `ext_main`.
    void loadPlugin(const std::filesystem::path& package, const std::string& name);

    /// Makes a box, which plays from the next block on when audio is on. No waiting work runs.
    Box makeBox(const std::string& className, const Atoms& arguments = {}, BlockHooks hooks = {});

    /// Stops audio if it is on, and sets the rate and sizes that the host reports. A rate or a block size of
    /// 0 is one that the host has not made yet.
    void configureAudio(const AudioSettings& settings);
    /// Builds the signal chain, afresh if audio is on, with a rate and a block size that are made.
    /// Stepped, no block and no waiting work runs.
    void startAudio(const AudioSettings& settings = {});
    void stopAudio();

    /// Stepped, with audio on: plays one block of any length, moves time on, and calls `runPending`.
    void processBlock(long frames);

    /// Lets that much time pass, with all that falls due in it: in whole blocks when audio is on.
    void advance(double milliseconds);

    /// Runs what waits for the main thread and, stepped, what is due on the scheduler. Time stands still.
    void runPending();

    /// Serves the main thread while time passes, until `done` holds. Gives up after a minute.
    void runUntil(const std::function<bool()>& done);

    /// Each runs a function in that role, between its other work, and returns when it has ended.
    void onScheduler(const std::function<void()>& function);
    void onAudio(const std::function<void()>& function);

    /// [any] Has the scheduler run a function soon, without waiting for it.
    void postToScheduler(std::function<void()> function);

    /// [any] In milliseconds.
    double now() const;
    /// [any]
    long blocksPlayed() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The transport and the console are reached through `setTransportState`, `replaceTransport` and
// `takeConsoleLines`, and through the host's C functions.

}  // namespace standin
