/*
 * Hands sample memory and its names from owner to owner and grows the memory on request. `borrow`
 * is the one place here that frees sample memory, and it ends ownership too, so allocation, moves
 * and destruction all go through it.
 */
#include "data/data_ref.h"

#include <utility>

#include "support/platform.h"

namespace KIVO {
namespace {

char* copyText(const char* text) {
    if (!text) return nullptr;
    auto* copy = static_cast<char*>(allocateBytes(Platform::instance()->strlen(text) + 1));
    return Platform::instance()->strcpy(copy, text);
}

}  // namespace

DataRef::DataRef(DataRef&& source) noexcept {
    *this = std::move(source);
}

DataRef& DataRef::operator=(DataRef&& source) noexcept {
    // Without this check a self-move would free the memory and the texts before taking them.
    if (this == &source) return *this;
    releaseAll();
    name = std::exchange(source.name, nullptr);
    file = std::exchange(source.file, nullptr);
    tag = std::exchange(source.tag, nullptr);
    size = std::exchange(source.size, 0);
    requestedSize = std::exchange(source.requestedSize, 0);
    data = std::exchange(source.data, nullptr);
    touched = source.touched;
    allocated = std::exchange(source.allocated, false);
    internal = source.internal;
    index = std::exchange(source.index, -1);
    type = source.type;
    return *this;
}

DataRef::~DataRef() {
    releaseAll();
}

void DataRef::allocateIfNeeded() {
    if (requestedSize == 0) return;
    if (!allocated || requestedSize > size) {
        auto* storage = static_cast<char*>(allocateZeroed(requestedSize));
        const bool keepsContents = allocated && data;
        // Own memory gets here only when it has to grow, so `size` bytes fit. After a shrink from
        // 800 to 400 bytes, a request for 800 copies 400 and leaves the rest zero.
        if (keepsContents) Platform::instance()->memcpy(storage, data, size);
        borrow(storage, requestedSize);
        // `borrow` has just cleared this flag; left so, the new block would never be freed.
        allocated = true;
        needsFill = !keepsContents;
    }
    size = requestedSize;
}

void DataRef::borrow(char* memory, size_t bytes) {
    if (allocated && data != memory) releaseBytes(data);
    data = memory;
    size = bytes;
    allocated = false;
}

// Leaves the three text pointers as they were, so the caller must overwrite them or be the
// destructor.
void DataRef::releaseAll() {
    borrow(nullptr, 0);
    for (char* text : {name, file, tag}) releaseBytes(text);
}

DataRef initDataRef(const char* name, bool internal, const char* file, const char* tag) {
    DataRef ref;
    ref.name = copyText(name);
    ref.file = copyText(file);
    ref.tag = copyText(tag);
    ref.internal = internal;
    return ref;
}

MultiDataRef::MultiDataRef(MultiDataRef&& source) noexcept {
    *this = std::move(source);
}

MultiDataRef& MultiDataRef::operator=(MultiDataRef&& source) noexcept {
    // A self-move would otherwise free the array and go on holding it.
    if (this == &source) return *this;
    releaseBytes(members);
    count = std::exchange(source.count, 0);
    selected = std::exchange(source.selected, 0);
    members = std::exchange(source.members, nullptr);
    index = std::exchange(source.index, -1);
    return *this;
}

MultiDataRef::~MultiDataRef() {
    releaseBytes(members);
}

}  // namespace KIVO
