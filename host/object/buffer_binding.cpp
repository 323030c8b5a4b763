#include "buffer_binding.h"

#include <array>
#include <cstdio>

namespace KIVO {
namespace {

/// A block of samples, as either side sees it.
struct Memory {
    char* data = nullptr;
    size_t bytes = 0;
    DataType type{DataType::Type::Float32, 0, 44100};

    bool operator==(const Memory&) const = default;
};

Memory memoryOf(const velm::buffer* buffer, float* lockedSamples) {
    Memory memory;
    if (!buffer) return memory;
    memory.data = reinterpret_cast<char*>(lockedSamples);
    memory.type.channels = velm::buffer_getchannelcount(buffer);
    memory.type.samplerate = velm::buffer_getsamplerate(buffer);
    if (memory.data) memory.bytes = velm::buffer_getframecount(buffer) * memory.type.channels * sizeof(float);
    return memory;
}

void warn(const _kivo_bufferref& bufferRef, const char* reason) {
    velm::object_warn(bufferRef.buffer, "Can't sync KIVO buffer to Velm buffer: %s", reason);
}

/// [audio] Names the buffer without taking memory from the heap.
void warnOfTooManyLoans(_kivo_bufferref& bufferRef) {
    std::array<char, 512> reason{};
    std::snprintf(reason.data(), reason.size(),
                  "Velm buffer \"%s\" can't be lent memory while %zu earlier loans are outstanding",
                  kivo_bufferref_getname(&bufferRef)->name, _kivo_bufferref::kMostLoans);
    warn(bufferRef, reason.data());
}

/// The runtime's own memory wins, unless the two had agreed on it and the host has moved on since.
bool runtimeWins(const DataRef& runtime, const Memory& host, const _kivo_bufferref& bufferRef) {
    const void* agreed = kivo_bufferref_getlastaddress(&bufferRef);
    return runtime.allocated && runtime.data && (host.data == agreed || runtime.data != agreed);
}

void lend(DataRefIndex index, const DataRef& runtime, const Memory& host, _kivo_bufferref& bufferRef,
          const ExternalDataHandler::UpdateFunction& update) {
    if (!acceptsLoans(bufferRef)) return warn(bufferRef, "Velm buffer does not support external samples");

    // A loan does not carry the rate, so asking again would not make that agree.
    const size_t channels = runtime.type.channels;
    if (host.data == runtime.data && host.bytes == runtime.size && host.type.channels == channels) return;

    auto* memory = reinterpret_cast<float*>(runtime.data);
    if (!hasRoomForLoan(bufferRef, memory)) return warnOfTooManyLoans(bufferRef);
    const size_t frames = channels == 0 ? 0 : runtime.size / (sizeof(float) * channels);
    if (lendMemory(bufferRef, memory, static_cast<long>(frames), static_cast<long>(channels),
                   reinterpret_cast<float*>(host.data))) {
        // The runtime borrows what it owned, so that it never frees memory that a buffer may show.
        update(index, runtime.data, runtime.size, runtime.type);
    }
}

}  // namespace

void DataRefBindVelmBuffer(DataRefIndex index, const ExternalDataRef* ref, _kivo_bufferref* bufferRef,
                           const ExternalDataHandler::UpdateFunction& update,
                           const ExternalDataHandler::ReleaseFunction& /*release*/) {
    float* samples = kivo_bufferref_lock(bufferRef);
    releaseLoans(*bufferRef, ref->getData(), samples);
    if (!samples && !ref->getData()) return;

    const DataRef* runtime = ref->getDataRef();
    if (!runtime || runtime->type.type != DataType::Type::Float32) {
        return warn(*bufferRef, "KIVO buffer is not 32-bit");
    }
    const Memory host = memoryOf(bufferRef->buffer, samples);
    if (host == Memory{runtime->data, runtime->size, runtime->type}) return;
    if (runtimeWins(*runtime, host, *bufferRef)) return lend(index, *runtime, host, *bufferRef, update);

    if (kivo_bufferref_ispending(bufferRef)) return;
    update(index, host.data, host.bytes, host.type);
    kivo_bufferref_setlastaddress(bufferRef, host.data);
}

void DataRefUnbindVelmBuffer(const ExternalDataRef* ref, _kivo_bufferref* bufferRef) {
    if (kivo_bufferref_islocked(bufferRef)) kivo_bufferref_unlock(bufferRef);
    const DataRef* runtime = ref->getDataRef();
    if (runtime && runtime->touched) kivo_bufferref_setdirty(bufferRef);
    // The buffer may be freed between blocks.
    bufferRef->buffer = nullptr;
}

}  // namespace KIVO
