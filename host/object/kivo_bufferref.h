#pragma once

#include <array>
#include <cstddef>

#include "host_binding.h"

/// Memory that a data reference lent to a host buffer. Velm has no message that takes it back, and the
/// buffer takes it later, on the main thread. So it is freed only once the buffer has been seen to show it
/// and shows other memory since, or once no buffer of its name is left.
struct LentMemory {
    float* memory;
    velm::symbol* borrower;  ///< The name of the buffer that was asked to show it.
    bool shown;              ///< A lock found it: the request to show it has been carried out.
};

/// An instance of the host class "kivo_bufferref": finds the host buffer of a name for one of the patcher's
/// data references, and remembers what the two last agreed on.
///
/// [audio] marks the thread that runs the engine, which alone touches the fields from `buffer` on, but for
/// the teardown.
struct _kivo_bufferref {  // NOLINT(bugprone-reserved-identifier)
    static constexpr size_t kMostLoans = 4;

    velm::object header;
    velm::buffer_ref* bufferRef;
    velm::symbol* name;  ///< Read and written atomically.
    /// Counts the halves of each rename, read and written atomically: odd while one is under way.
    unsigned long renames;

    velm::buffer* buffer;     ///< As the lock of the block that runs found it; null between blocks.
    velm::symbol* boundName;  ///< The name that goes with `buffer`, or null where a rename crossed the lock.
    void* lastAddress;        ///< The memory that buffer and runtime last agreed on.
    void* pendingAddress;     ///< What the buffer showed when it was asked to take the runtime's memory.
    bool locked;              ///< The last lock found samples, and has not ended.
    bool pending;             ///< The buffer has yet to show the runtime's memory.

    velm::symbol* borrower;                    ///< The name of the buffer that was asked last, or null.
    std::array<LentMemory, kMostLoans> loans;  ///< The reference's own, once lent; empty places are null.
};

/// [main] Does nothing when the class exists.
VELM_API void kivo_bufferref_register();

/// [main] The class's constructor, destructor and "notify" method.
VELM_API _kivo_bufferref* kivo_bufferref_new(velm::symbol* name);
VELM_API void kivo_bufferref_free(_kivo_bufferref* self);
VELM_API velm::status kivo_bufferref_notify(_kivo_bufferref* self, velm::symbol* nameSpace,
                                            velm::symbol* message, void* sender, void* data);

/// [main] Blocks may be running.
VELM_API void kivo_bufferref_setname(_kivo_bufferref* self, velm::symbol* name);
/// [any]
VELM_API velm::symbol* kivo_bufferref_getname(_kivo_bufferref* self);
VELM_API bool kivo_bufferref_buffer_exists(const _kivo_bufferref* self);

/// [audio] Looks the buffer up and locks its samples; null when it has none. Everything up to the next lock
/// concerns that same buffer.
VELM_API float* kivo_bufferref_lock(_kivo_bufferref* self);
VELM_API bool kivo_bufferref_islocked(const _kivo_bufferref* self);
VELM_API void kivo_bufferref_unlock(_kivo_bufferref* self);
VELM_API void kivo_bufferref_setdirty(_kivo_bufferref* self);

/// [audio]
VELM_API void kivo_bufferref_setlastaddress(_kivo_bufferref* self, void* address);
VELM_API void* kivo_bufferref_getlastaddress(const _kivo_bufferref* self);
VELM_API void kivo_bufferref_make_pending(_kivo_bufferref* self, void* address);
VELM_API bool kivo_bufferref_ispending(const _kivo_bufferref* self);

/// [audio] Whether the reference can keep a loan of that memory to the buffer of its name: it has lent it
/// there already, or has fewer than `kMostLoans` loans.
bool hasRoomForLoan(_kivo_bufferref& self, const float* memory);

/// [audio] Asks the buffer to use the runtime's memory in place of `shown`, the samples that the lock found.
/// On success the memory is the reference's from then on: the caller has the runtime borrow it instead of
/// own it. When the buffer is too busy to listen, the reference has too many loans, or a rename crossed the
/// block's lock, nothing changes.
bool lendMemory(_kivo_bufferref& self, float* memory, long frames, long channels, float* shown);

/// [audio] Frees the lent memory that neither the runtime, at `inUse`, nor the buffer of the last lock, which
/// found `shown`, uses or may yet use, and that no buffer of another name was asked to show. In a block that
/// a rename crossed it frees nothing.
void releaseLoans(_kivo_bufferref& self, const void* inUse, const float* shown);

/// [audio] Whether the buffer of the last lock can use a plug-in's memory.
bool acceptsLoans(const _kivo_bufferref& self);
