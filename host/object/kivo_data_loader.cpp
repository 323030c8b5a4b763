/*
 * Carries sounds from the main thread to the audio thread and back. The main thread reads a file,
 * or what a finished download left, and publishes the sound in newData. DataLoaderHandoffData
 * takes it from there, gives its memory to the runtime and puts the sound it replaces in
 * retiredData. It then sets drainElement, through which the main thread frees that sound.
 */
#include "kivo_data_loader.h"

#include <readerwriterqueue/readerwriterqueue.h>

#include <atomic>
#include <memory>
#include <string_view>
#include <utility>

#include "helper_class.h"
#include "sound_file_reader.h"

namespace {

using Sound = std::unique_ptr<DataLoaderData>;

constexpr size_t kRetiredRoom = 63;
constexpr const char* kRemoteResource = "remote_resource";

velm::velmclass* loaderClass = nullptr;

/// What a loader holds behind the host's header.
struct LoaderState {
    ~LoaderState() { delete newData.load(); }

    KIVO::DataType::Type dataType{};
    velm::symbol* lastRequested = nullptr;
    std::atomic<DataLoaderData*> newData{nullptr};  ///< Belongs to whichever thread exchanges it out.
    Sound currentData;
    moodycamel::ReaderWriterQueue<Sound> retiredData{kRetiredRoom};
    quon::qelem_handle drainElement;
    quon::object_handle<> remoteResource;
};

void publish(LoaderState& loader, Sound sound, const char* source) {
    // A failed read leaves a sound that still waits where it is.
    if (!sound) return velm::object_error(nullptr, "%s: can't open file", source);
    // What comes out is a sound that no hand-off has taken, so the runtime never saw it and it can
    // be deleted here.
    delete loader.newData.exchange(sound.release());
}

/// False when the download left no file.
bool storeDownload(LoaderState& loader, void* download) {
    const auto* name = velm::call_method<velm::symbol*>(download, velm::gensym("filename"));
    const auto folder = velm::call_method<velm::path_id>(download, velm::gensym("vol"));
    if (!name || folder == -1) return false;
    const char* source = loader.lastRequested ? loader.lastRequested->name : name->name;
    publish(loader, readSoundFile(folder, name->name, loader.dataType), source);
    // True even when the file could not be read: publish has reported that, and false would make
    // notify report it again.
    return true;
}

}  // namespace

struct _kivo_data_loader {  // NOLINT(bugprone-reserved-identifier)
    velm::object header;
    quon::host_room<LoaderState> room;  ///< Its queue wants more alignment than the host's blocks have.

    LoaderState& state() { return room.get(); }
    const LoaderState& state() const { return room.get(); }
};

void kivo_data_loader_register() {
    if (loaderClass) return;
    loaderClass = registerHelperClass("kivo_data_loader", kivo_data_loader_new, kivo_data_loader_free,
                                      kivo_data_loader_notify);
}

_kivo_data_loader* kivo_data_loader_new(long dataType) {
    auto* self = static_cast<_kivo_data_loader*>(velm::object_alloc(loaderClass));
    if (!self) return nullptr;
    LoaderState& loader = self->room.construct();
    loader.dataType = static_cast<KIVO::DataType::Type>(dataType);
    loader.drainElement.reset(velm::qelem_new(
        self, [](void* record) { kivo_data_loader_drain(static_cast<_kivo_data_loader*>(record)); }));
    return self;
}

void kivo_data_loader_free(_kivo_data_loader* self) {
    self->room.destroy();
}

bool kivo_path_is_url(const char* text) {
    return std::string_view(text).find("://") != std::string_view::npos;
}

void kivo_data_loader_load(_kivo_data_loader* self, const char* pathOrUrl) {
    (kivo_path_is_url(pathOrUrl) ? kivo_data_loader_url : kivo_data_loader_file)(self, pathOrUrl);
}

void kivo_data_loader_file(_kivo_data_loader* self, const char* path) {
    LoaderState& loader = self->state();
    // Also puts a download still under way out of date, since notify passes over a URL that is not
    // the last requested.
    loader.lastRequested = velm::gensym(path);
    publish(loader, findAndReadSoundFile(path, loader.dataType), path);
}

void kivo_data_loader_url(_kivo_data_loader* self, const char* url) {
    LoaderState& loader = self->state();
    loader.lastRequested = velm::gensym(url);
    // One remote object is made at the first URL and serves the later ones. Attaching to it brings
    // its "complete" and "error" messages to kivo_data_loader_notify.
    if (!loader.remoteResource) {
        loader.remoteResource = newHostObject(quon::k_sym_nobox, kRemoteResource);
        velm::object_attach_byptr_register(self, loader.remoteResource.get(), quon::k_sym_nobox);
    }
    velm::call_method(loader.remoteResource.get(), velm::gensym("download"), loader.lastRequested);
}

velm::symbol* kivo_data_loader_get_last_requested(const _kivo_data_loader* self) {
    return self->state().lastRequested;
}

velm::status kivo_data_loader_notify(_kivo_data_loader* self, velm::symbol* /*nameSpace*/,
                                     velm::symbol* message, void* sender, void* /*data*/) {
    const bool complete = message == velm::gensym("complete");
    if (!complete && message != velm::gensym("error")) return velm::status_ok;
    if (!sender || !velm::object_classname_compare(sender, velm::gensym(kRemoteResource))) {
        return velm::status_ok;
    }

    const auto* url = velm::call_method<velm::symbol*>(sender, velm::gensym("geturl"));
    // After requests for A and then B, the end of A is dropped without a message. For B, an error
    // is reported, and so is a completed download that left no file.
    if (url == self->state().lastRequested && !(complete && storeDownload(self->state(), sender))) {
        velm::object_error(nullptr, "Couldn't download file from %s", url ? url->name : "unknown url");
    }
    return velm::status_ok;
}

void kivo_data_loader_drain(_kivo_data_loader* self) {
    while (self->state().retiredData.pop()) continue;
}

void KIVO::DataLoaderHandoffData(DataRefIndex index, const ExternalDataRef* /*ref*/,
                                 _kivo_data_loader* loader, const ExternalDataHandler::UpdateFunction& update,
                                 const ExternalDataHandler::ReleaseFunction& /*release*/) {
    LoaderState& state = loader->state();
    // With no room to retire the current sound, the new one waits until the main thread has made some.
    if (!state.newData.load() || state.retiredData.size_approx() >= kRetiredRoom) return;

    // publish never stores null and only this thread empties the slot, so there is a sound here,
    // perhaps a newer one than the test above saw.
    Sound sound(state.newData.exchange(nullptr));
    update(index, sound->memory(), sound->sizeInBytes(), sound->format);
    // By now the runtime has the new memory, so the old sound may go. The first hand-off has none
    // to retire.
    if (Sound retired = std::exchange(state.currentData, std::move(sound))) {
        // Succeeds because the test above found room and only this thread adds to the queue. On
        // failure the sound would be freed here, on the audio thread.
        state.retiredData.try_enqueue(std::move(retired));
        velm::qelem_set(state.drainElement.get());
    }
}
