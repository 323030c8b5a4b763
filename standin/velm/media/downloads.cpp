/*
 * Fetches a URL into a temporary file with libcurl, either in the calling thread or on a worker
 * that can be stopped. `Download` blocks until the file is complete and throws if it fails.
 * `BackgroundDownload` runs one on its worker, stores the outcome under a mutex and sets a qelem,
 * whose callback `announce` hands the outcome to the owner. `DownloadStop` links the two threads
 * with a flag that the transfer loop checks and a wakeup for its wait. `RemoteResource` offers
 * this to clients as messages and notifications.
 */
#include "media/downloads.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "kernel/lasting.h"
#include "kernel/objects.h"
#include "media/paths.h"

namespace standin {
namespace {

constexpr long kConnectSeconds = 30;
/// The longest that a transfer waits for its server before it looks again; a stop wakes it sooner.
constexpr int kLongestWaitMs = 1000;

struct Limits {
    std::mutex mutex;
    DownloadLimits limits;
};

// Returns a copy, so a transfer keeps the limits it began with, and a change counts from the next
// one.
DownloadLimits currentLimits() {
    auto& current = lasting<Limits>();
    const std::lock_guard lock(current.mutex);
    return current.limits;
}

/// What the transfer writes to.
struct Transfer {
    std::FILE* target;
    long long most;
    long long written = 0;
    bool tooLarge = false;

    static size_t write(const char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // Counted before writing, so the limit also holds for a body whose size was not announced.
        // With a limit of 100 and 80 bytes written, a block of 30 is refused whole; reaching
        // exactly 100 is allowed.
        transfer.written += static_cast<long long>(bytes);
        // A short count makes the transfer fail.
        if (transfer.written > transfer.most) return transfer.tooLarge = true, 0;
        return std::fwrite(data, 1, bytes, transfer.target);
    }
};

/// While it lasts, a stop wakes the transfers of the handle.
class WakeOnStop {
public:
    WakeOnStop(DownloadStop* stop, CURLM* transfers) : stop_(stop) {
        if (stop_) stop_->wake(transfers);
    }
    // A copy's destructor would end the waking while the original still needs it.
    WakeOnStop(const WakeOnStop&) = delete;
    WakeOnStop& operator=(const WakeOnStop&) = delete;
    ~WakeOnStop() {
        if (stop_) stop_->wakeNothing();
    }

private:
    DownloadStop* stop_;
};

/// Runs the transfer to its end, or until the stop is requested, which wakes the wait for its server at once.
/// A stopped transfer's result means nothing.
CURLcode perform(CURL* handle, DownloadStop* stop) {
    const std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    {
        // The enclosing block ends this registration before the multi handle is cleaned up, so
        // that a stop does not wake a freed handle.
        const WakeOnStop wake(stop, multi.get());
        int running = 1;
        while (running > 0 && !(stop && stop->requested())) {
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            if (running == 0) {
                int left = 0;
                const CURLMsg* message = curl_multi_info_read(multi.get(), &left);
                // One handle was added, so the first message is about its end. It has to be read
                // before the handle is removed.
                result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
            } else {
                curl_multi_poll(multi.get(), nullptr, 0, kLongestWaitMs, nullptr);
            }
        }
    }
    // The easy handle belongs to `fetch`, which cleans it up later, so it must leave the multi
    // handle first.
    curl_multi_remove_handle(multi.get(), handle);
    return result;
}

// Returns an empty text on success, otherwise the reason for the failure.
std::string fetch(const std::string& url, std::FILE* target, DownloadStop* stop) {
    const DownloadLimits limits = currentLimits();
    Transfer transfer{target, limits.bytes};
    const std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), curl_easy_cleanup);
    CURL* handle = easy.get();
    if (!handle) return curl_easy_strerror(CURLE_FAILED_INIT);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Transfer::write);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A `file` URL may be asked for directly, but a server cannot redirect to one and so have a
    // local file read.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    // Turns an HTTP status of 400 or above into a failure; otherwise the server's error page would
    // be stored as the file.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    // Transfers run on worker threads, where libcurl must not use signals for its timeouts.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.bytes));
    // Covers the whole transfer, connecting included: 20 s become 20000 ms. libcurl takes 0 as no
    // limit.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, std::lround(limits.seconds * 1000));

    const CURLcode result = perform(handle, stop);
    if (stop && stop->requested()) return "stopped";
    if (result == CURLE_OK) return {};
    // A refused block reaches libcurl as a mere write error, so the flag is needed to name the
    // real reason.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        return "larger than " + std::to_string(limits.bytes) + " bytes";
    }
    if (result == CURLE_OPERATION_TIMEDOUT) return "not done within " + std::to_string(limits.seconds) + " s";
    return curl_easy_strerror(result);
}

/// Tells its clients how the download that it was asked for ended.
struct RemoteResource : velm::object {
    /// [main] Of the download that ended last.
    velm::symbol* url = nullptr;
    // Keeps the file on disk until the next outcome replaces it or the object goes, as `~Download`
    // unlinks it.
    std::unique_ptr<Download> download = {};

    // Declared last and so destroyed first, while the members that its callback writes still
    // exist.
    BackgroundDownload fetcher{
        [this](velm::symbol* endedUrl, std::unique_ptr<Download> file, const std::string& failure) {
            ended(endedUrl, std::move(file), failure);
        }};

    /// [main]
    void ended(velm::symbol* endedUrl, std::unique_ptr<Download> file, const std::string& failure) {
        // Both members are set before the notification, because clients may ask for the URL or
        // file name while they handle it.
        url = endedUrl;
        download = std::move(file);
        if (!download) velm::object_error(this, "remote_resource: %s", failure.c_str());
        velm::object_notify(this, velm::gensym(download ? "complete" : "error"), nullptr);
    }
};

/// The main thread goes on meanwhile; it hears of the end at its next turn. A newer request stops an older.
void requestDownload(RemoteResource* self, velm::symbol* url) {
    if (url) self->fetcher.start(url);
}

velm::symbol* urlOf(RemoteResource* self) {
    return self->url;
}

velm::symbol* fileNameOf(RemoteResource* self) {
    return self->download ? intern(self->download->file().filename()) : nullptr;
}

long folderIdOf(RemoteResource* self) {
    return self->download ? idOf(self->download->file().parent_path()) : -1;
}

void* makeRemoteResource() {
    return instantiate<RemoteResource>(
        velm::class_findbyname(velm::gensym("nobox"), velm::gensym("remote_resource")));
}

}  // namespace

void DownloadStop::request() {
    // The flag is set before the lock is taken. A transfer that registers its handle later sees
    // the flag before it first waits, and one already registered is woken below.
    requested_ = true;
    const std::lock_guard lock(mutex_);
    if (waiting_) curl_multi_wakeup(waiting_);
}

void DownloadStop::wake(void* transfers) {
    const std::lock_guard lock(mutex_);
    waiting_ = transfers;
}

void setDownloadLimits(const DownloadLimits& limits) {
    auto& current = lasting<Limits>();
    const std::lock_guard lock(current.mutex);
    current.limits = limits;
}

Download::Download(const std::string& url, DownloadStop* stop) {
    std::string name = std::filesystem::temp_directory_path() / "velm-download-XXXXXX";
    // `mkstemp` writes the final name into `name`. If it fails, `fdopen` gets -1 and returns null,
    // so one test covers both.
    std::FILE* target = fdopen(mkstemp(name.data()), "wb");
    if (!target) throw std::runtime_error(url + ": no temporary file can be made");
    std::string failure = fetch(url, target, stop);
    // Closing flushes what is still buffered, so a full disk may show only here. An earlier
    // failure keeps its own text.
    if (std::fclose(target) != 0 && failure.empty()) failure = curl_easy_strerror(CURLE_WRITE_ERROR);
    if (!failure.empty()) {
        // No destructor runs for an object whose constructor throws, so the file has to be removed
        // here.
        unlink(name.c_str());
        throw std::runtime_error(url + ": " + failure);
    }
    file_ = name;
}

Download::~Download() {
    unlink(file_.c_str());
}

BackgroundDownload::BackgroundDownload(Ended ended)
    : ended_(std::move(ended)),
      announcer_(
          velm::qelem_new(this, [](void* self) { static_cast<BackgroundDownload*>(self)->announce(); })) {}

void BackgroundDownload::start(velm::symbol* url) {
    // Assigning to a `std::thread` that is still joinable would terminate the program, so the old
    // worker is joined first.
    stop();
    worker_ = std::thread(&BackgroundDownload::run, this, url);
}

void BackgroundDownload::stop() {
    stopping_.request();
    if (worker_.joinable()) worker_.join();
    // Comes after the join, since the worker could miss a flag cleared earlier. Left set, it would
    // stop the next download at once.
    stopping_.clear();
    // One that ended before it could be announced is dropped with the rest.
    const std::lock_guard lock(mutex_);
    // With no URL, an `announce` that is already queued finds nothing to tell. The lock is taken
    // only after the join, because `run` needs it to finish.
    endedUrl_ = nullptr;
    file_.reset();
    failure_.clear();
}

// An exception that left the thread would terminate the program, so a failure is passed on as
// text.
void BackgroundDownload::run(velm::symbol* url) {
    std::unique_ptr<Download> fetched;
    std::string failed;
    try {
        fetched = std::make_unique<Download>(url->name, &stopping_);
    } catch (const std::exception& error) {
        failed = error.what();
    }
    const std::lock_guard lock(mutex_);
    endedUrl_ = url;
    file_ = std::move(fetched);
    failure_ = std::move(failed);
    velm::qelem_set(announcer_.get());
}

void BackgroundDownload::announce() {
    std::unique_lock lock(mutex_);
    if (!endedUrl_) return;
    velm::symbol* url = std::exchange(endedUrl_, nullptr);
    std::unique_ptr<Download> file = std::move(file_);
    const std::string failure = std::exchange(failure_, {});
    // The callback may call `start`, which takes this mutex through `stop` and would deadlock. The
    // outcome is in locals by now, so that call cannot clear it.
    lock.unlock();
    // Last, because the owner may start anew.
    ended_(url, std::move(file), failure);
}

void registerRemoteResourceClass() {
    using velm::to_method;
    const DirectMethods methods = {
        {"download", to_method(requestDownload)},
        {"geturl", to_method(urlOf)},
        {"filename", to_method(fileNameOf)},
        {"vol", to_method(folderIdOf)},
    };
    velm::class_register(velm::gensym("nobox"), defineClass<RemoteResource>("remote_resource", methods,
                                                                            to_method(makeRemoteResource)));
}

}  // namespace standin
