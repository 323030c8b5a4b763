#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "kernel/handles.h"

namespace standin {

/// How far one download may go before it is given up, as a user of a host would want.
struct DownloadLimits {
    long long bytes = 1LL << 30;
    double seconds = 120;
};

/// [main] For the downloads that begin from now on.
void setDownloadLimits(const DownloadLimits& limits);

/// Stops a download from another thread at once, also one that waits for a server that sends nothing.
class DownloadStop {
public:
    DownloadStop() = default;
    DownloadStop(const DownloadStop&) = delete;
    DownloadStop& operator=(const DownloadStop&) = delete;

    /// [any] Wakes the download that uses it, which gives up.
    void request();
    /// [any]
    bool requested() const { return requested_; }
    /// [any] For the next download, once no download uses it.
    void clear() { requested_ = false; }

    /// [any] For the download's own thread: what `request` wakes from now on, a handle of the transfer
    /// library's multi interface.
    void wake(void* transfers);
    /// [any] For the download's own thread, before the handle goes.
    void wakeNothing() { wake(nullptr); }

private:
    std::atomic<bool> requested_ = false;
    std::mutex mutex_;
    void* waiting_ = nullptr;  ///< Under the lock.
};

/// What a URL holds, in a temporary file that goes with this object. The file's name owes nothing to the URL.
class Download {
public:
    /// Returns when the whole file is there, or throws with a text that names the URL. Takes http, https and
    /// file URLs. A download that passes the limits, or whose `stop` is requested, is given up.
    explicit Download(const std::string& url, DownloadStop* stop = nullptr);
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;
    ~Download();

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

/// [main] One download at a time, on a thread of its own, so that the main thread goes on meanwhile; the
/// owner hears of its end at the main thread's next turn. A newer start stops an older download, and so
/// does the end of this object: nothing is heard of a download that was stopped.
class BackgroundDownload {
public:
    /// [main] The file, or null and a text that names the URL.
    using Ended =
        std::function<void(velm::symbol* url, std::unique_ptr<Download> file, const std::string& failure)>;

    explicit BackgroundDownload(Ended ended);
    BackgroundDownload(const BackgroundDownload&) = delete;
    BackgroundDownload& operator=(const BackgroundDownload&) = delete;
    ~BackgroundDownload() { stop(); }

    /// [main]
    void start(velm::symbol* url);
    /// [main] Returns when the download's thread has ended.
    void stop();

private:
    void run(velm::symbol* url);
    void announce();

    const Ended ended_;

    std::mutex mutex_;
    velm::symbol* endedUrl_ = nullptr;  ///< Under the lock, as the rest of the result.
    std::unique_ptr<Download> file_;
    std::string failure_;

    DownloadStop stopping_;
    std::thread worker_;
    QueueElement announcer_;
};

/// [main] Registers the host class "remote_resource".
void registerRemoteResourceClass();

}  // namespace standin
