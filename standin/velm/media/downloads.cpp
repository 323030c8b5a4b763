#include "media/downloads.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "kernel/objects.h"
#include "media/paths.h"

namespace standin {
namespace {

constexpr long kPatienceSeconds = 30;

CURLcode fetch(const std::string& url, std::FILE* target) {
    const std::unique_ptr<CURL, void (*)(CURL*)> transfer(curl_easy_init(), curl_easy_cleanup);
    CURL* handle = transfer.get();
    if (!handle) return CURLE_FAILED_INIT;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, target);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kPatienceSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kPatienceSeconds);
    return curl_easy_perform(handle);
}

struct RemoteResource : velm::object {
    velm::symbol* url = nullptr;  ///< Of the download that ended last.
    std::optional<Download> download = {};
};

/// It runs on the main thread, so that a stepped host gives the same result every time.
void runDownload(void* owner, velm::symbol* url, short /*count*/, const velm::atom* /*atoms*/) {
    auto& self = *static_cast<RemoteResource*>(owner);
    self.url = url;
    try {
        self.download.emplace(url->name);
    } catch (const std::exception&) {
        self.download.reset();
    }
    velm::object_notify(&self, velm::gensym(self.download ? "complete" : "error"), nullptr);
}

void requestDownload(RemoteResource* self, velm::symbol* url) {
    if (url) velm::defer(self, runDownload, url, 0, nullptr);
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

Download::Download(const std::string& url) {
    std::string name = std::filesystem::temp_directory_path() / "velm-download-XXXXXX";
    std::FILE* target = fdopen(mkstemp(name.data()), "wb");
    if (!target) throw std::runtime_error(url + ": no temporary file can be made");
    CURLcode result = fetch(url, target);
    if (std::fclose(target) != 0 && result == CURLE_OK) result = CURLE_WRITE_ERROR;
    if (result != CURLE_OK) {
        unlink(name.c_str());
        throw std::runtime_error(url + ": " + curl_easy_strerror(result));
    }
    file_ = name;
}

Download::~Download() {
    unlink(file_.c_str());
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
