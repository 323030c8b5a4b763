#pragma once

#include <filesystem>
#include <string>

namespace standin {

/// What a URL holds, in a temporary file that goes with this object. The file's name owes nothing to the URL.
class Download {
public:
    /// Returns when the whole file is there, or throws. Takes http, https and file URLs.
    explicit Download(const std::string& url);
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
