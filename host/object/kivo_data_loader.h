#pragma once

#include "KIVO.h"
#include "host_binding.h"

/// An instance of the host class "kivo_data_loader": fills a data reference from a sound file or a URL.
/// Sounds are read and freed on the main thread; the thread that runs the engine only exchanges pointers.
struct _kivo_data_loader;  // NOLINT(bugprone-reserved-identifier)

/// [main] Does nothing when the class exists.
VELM_API void kivo_data_loader_register();

/// [main] The class's constructor, which takes a `KIVO::DataType::Type`, and its destructor. The runtime must
/// have stopped using the loader's sound.
VELM_API _kivo_data_loader* kivo_data_loader_new(long dataType);
VELM_API void kivo_data_loader_free(_kivo_data_loader* self);

/// [any]
VELM_API bool kivo_path_is_url(const char* text);

/// [main] Each leaves a sound for the next hand-off, in place of one that still waits, or reports on the
/// console why not. A download does so later, unless a newer request has come by then.
VELM_API void kivo_data_loader_load(_kivo_data_loader* self, const char* pathOrUrl);
VELM_API void kivo_data_loader_file(_kivo_data_loader* self, const char* path);
VELM_API void kivo_data_loader_url(_kivo_data_loader* self, const char* url);

/// [main] The path or URL last asked for; null at first.
VELM_API velm::symbol* kivo_data_loader_get_last_requested(const _kivo_data_loader* self);

/// [main] The class's "notify" method, through which a download reports its end.
VELM_API velm::status kivo_data_loader_notify(_kivo_data_loader* self, velm::symbol* nameSpace,
                                              velm::symbol* message, void* sender, void* data);

/// [main] Frees the sounds that the runtime no longer uses.
VELM_API void kivo_data_loader_drain(_kivo_data_loader* self);

namespace KIVO {

/// [audio] Gives the reference the newest sound, if one waits. Neither locks, allocates nor frees.
KIVO_EXPORT void DataLoaderHandoffData(DataRefIndex index, const ExternalDataRef* ref,
                                       _kivo_data_loader* loader,
                                       const ExternalDataHandler::UpdateFunction& update,
                                       const ExternalDataHandler::ReleaseFunction& release);

}  // namespace KIVO
