#pragma once

#include <atomic>
#include <filesystem>
#include <string>

namespace standin {

/// How far one download may go before it is given up, as a user of a host would want.
struct DownloadLimits {
    long long bytes = 1LL << 30;
    double seconds = 120;
};

/// [main] For the downloads that begin from now on.
void setDownloadLimits(const DownloadLimits& limits);

/// What a URL holds, in a temporary file that goes with this object. The file's name owes nothing to the URL.
class Download {
public:
    /// Returns when the whole file is there, or throws with a text that names the URL. Takes http, https and
    /// file URLs. A download that passes the limits, or whose `stop` becomes true, is given up.
    explicit Download(const std::string& url, const std::atomic<bool>* stop = nullptr);
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;
    ~Download();

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

/// [main] Registers the host class "remote_resource".
void registerRemoteResourceClass();

}  // namespace standin
