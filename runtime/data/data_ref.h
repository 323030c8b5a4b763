#pragma once

#include <cstdint>

#include "support/types.h"

namespace KIVO {

/// What the bytes of a data reference are: interleaved samples of one width.
struct DataType {
    enum class Type : std::int32_t { Untyped = 0, Float32 = 1, Float64 = 2 };

    Type type = Type::Untyped;
    size_t channels = 0;
    double samplerate = 0;  ///< Hz

    bool operator==(const DataType&) const = default;
};

/// A named block of sample memory, either its own (from the platform) or borrowed from the host.
/// Made by `initDataRef`, read and written through a `Float32Buffer` or `Float64Buffer`, and used only on
/// the thread that runs the engine.
class DataRef {
public:
    DataRef() = default;
    DataRef(DataRef&& source) noexcept;
    /// Releases what this reference held and takes everything but `needsFill`. The source is left empty.
    DataRef& operator=(DataRef&& source) noexcept;
    ~DataRef();

    /// Meets `requestedSize`, if there is one. Own memory shrinks in place and keeps its contents when it
    /// grows; borrowed memory is replaced by zeros. Throws `std::bad_alloc` with nothing changed.
    void allocateIfNeeded();

    /// Uses memory that is someone else's, or none. Own memory is freed, unless it is that memory.
    void borrow(char* memory, size_t bytes);

    char* name = nullptr;  ///< The id, as "SoundFile". Owned, as `file` and `tag` are.
    char* file = nullptr;  ///< A file to load into it, or null.
    char* tag = nullptr;   ///< The kind of host object that may back it.

    size_t size = 0;           ///< Bytes that are valid now.
    size_t requestedSize = 0;  ///< Bytes wanted by the next `allocateIfNeeded`.
    char* data = nullptr;

    bool touched = false;    ///< Set by a patcher that writes; the host sees it at the end of the block.
    bool allocated = false;  ///< The data is this reference's own.
    bool needsFill = false;  ///< The last allocation had no earlier contents to keep.
    bool internal = false;   ///< The patcher makes the contents; otherwise the host binds them.

    DataRefIndex index = -1;
    DataType type;

private:
    void releaseAll();
};

/// An unnumbered, untyped reference without data. The texts are copied; `file` may be null.
DataRef initDataRef(const char* name, bool internal, const char* file, const char* tag);

/// A choice among several references, as a patcher may keep one in its state.
class MultiDataRef {
public:
    MultiDataRef() = default;
    MultiDataRef(MultiDataRef&& source) noexcept;
    MultiDataRef& operator=(MultiDataRef&& source) noexcept;
    ~MultiDataRef();

    size_t count = 0;
    size_t selected = 0;
    DataRef** members = nullptr;  ///< The array is owned, in the platform's memory; the references are not.
    DataRefIndex index = -1;
};

}  // namespace KIVO
