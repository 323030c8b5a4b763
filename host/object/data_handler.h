#pragma once

#include <memory>
#include <vector>

#include "KIVO.h"
#include "host_binding.h"
#include "kivo_bufferref.h"
#include "kivo_data_loader.h"

/// Gives the patcher's external data references their samples.
///
/// A 32-bit reference gets a host buffer named by its id, and an attribute of the same name through which
/// it can be bound to any other buffer. A 64-bit reference that names a file gets a loader.
class VelmExternalDataHandler final : public KIVO::ExternalDataHandler {
public:
    /// [main] Installs itself in the core object, and takes itself out again. No block may run meanwhile.
    VelmExternalDataHandler(quon::object_base& owner, KIVO::CoreObject& core);
    VelmExternalDataHandler(const VelmExternalDataHandler&) = delete;
    VelmExternalDataHandler& operator=(const VelmExternalDataHandler&) = delete;
    ~VelmExternalDataHandler() override;

    /// [audio] The host buffers stay locked from the first to the second.
    void processBeginCallback(KIVO::DataRefIndex count, const KIVO::ExternalDataRef* const* refs,
                              const UpdateFunction& update, const ReleaseFunction& release) override;
    void processEndCallback(KIVO::DataRefIndex count, const KIVO::ExternalDataRef* const* refs) override;

private:
    using NameAttribute = quon::attribute<quon::symbol, quon::threadsafe::main_thread>;

    /// At most one of the two is set.
    struct Binding {
        quon::object_handle<_kivo_bufferref> bufferRef;
        quon::object_handle<_kivo_data_loader> loader;
    };

    Binding bind(quon::object_base& owner, quon::symbol id, const KIVO::ExternalDataInfo& info);
    void addHostBuffer(quon::symbol name);
    void addNameAttribute(quon::object_base& owner, quon::symbol id, _kivo_bufferref* bufferRef);

    KIVO::CoreObject& mCore;

    // The references find the host buffers by name only: the destructor frees those first.
    std::vector<quon::object_handle<>> mHostBuffers;
    std::vector<Binding> mBindings;  ///< One for each external reference, in the core object's order.
    std::vector<std::unique_ptr<NameAttribute>> mBufferNameAttributes;
};
