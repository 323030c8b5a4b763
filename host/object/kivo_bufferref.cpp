#include "kivo_bufferref.h"

#include <atomic>

#include "helper_class.h"

namespace {

velm::velmclass* bufferRefClass = nullptr;

const quon::symbol kLend{"set_external_sampleptr"};
const quon::symbol kTakeBack{"return_external_samples"};

}  // namespace

void kivo_bufferref_register() {
    if (bufferRefClass) return;
    bufferRefClass =
        registerHelperClass("kivo_bufferref", kivo_bufferref_new, kivo_bufferref_free, kivo_bufferref_notify);
}

_kivo_bufferref* kivo_bufferref_new(velm::symbol* name) {
    auto* self = static_cast<_kivo_bufferref*>(velm::object_alloc(bufferRefClass));
    if (!self) return nullptr;
    self->bufferRef = velm::buffer_ref_new(self, name);
    self->name = name;
    return self;
}

void kivo_bufferref_free(_kivo_bufferref* self) {
    takeBackMemory(*self, true);
    velm::object_free(self->bufferRef);
}

velm::status kivo_bufferref_notify(_kivo_bufferref* self, velm::symbol* nameSpace, velm::symbol* message,
                                   void* sender, void* data) {
    return velm::buffer_ref_notify(self->bufferRef, nameSpace, message, sender, data);
}

void kivo_bufferref_setname(_kivo_bufferref* self, velm::symbol* name) {
    std::atomic_ref(self->name).store(name);
    velm::buffer_ref_set(self->bufferRef, name);
}

velm::symbol* kivo_bufferref_getname(_kivo_bufferref* self) {
    return std::atomic_ref(self->name).load();
}

bool kivo_bufferref_buffer_exists(const _kivo_bufferref* self) {
    return velm::buffer_ref_exists(self->bufferRef) != 0;
}

float* kivo_bufferref_lock(_kivo_bufferref* self) {
    self->buffer = velm::buffer_ref_getobject(self->bufferRef);
    float* samples = velm::buffer_locksamples(self->buffer);
    self->locked = samples != nullptr;
    self->pending = self->pending && samples == self->pendingAddress && self->buffer == self->borrower;
    return samples;
}

bool kivo_bufferref_islocked(const _kivo_bufferref* self) {
    return self->locked;
}

void kivo_bufferref_unlock(_kivo_bufferref* self) {
    velm::buffer_unlocksamples(self->buffer);
    self->locked = false;
}

void kivo_bufferref_setdirty(_kivo_bufferref* self) {
    velm::buffer_setdirty(self->buffer);
}

void kivo_bufferref_setlastaddress(_kivo_bufferref* self, void* address) {
    self->lastAddress = address;
}

void* kivo_bufferref_getlastaddress(const _kivo_bufferref* self) {
    return self->lastAddress;
}

void kivo_bufferref_make_pending(_kivo_bufferref* self, void* address) {
    self->pending = true;
    self->pendingAddress = address;
}

bool kivo_bufferref_ispending(const _kivo_bufferref* self) {
    return self->pending;
}

void lendMemory(_kivo_bufferref& self, float* memory, long frames, long channels, float* shown) {
    if (self.borrower != self.buffer && !takeBackMemory(self, false)) return;
    if (!velm::call_method(self.buffer, kLend, memory, frames, channels, shown == nullptr)) return;
    self.borrower = self.buffer;
    self.lentMemory = memory;
    kivo_bufferref_make_pending(&self, shown);
    kivo_bufferref_setlastaddress(&self, memory);
}

bool takeBackMemory(_kivo_bufferref& self, bool wait) {
    if (self.borrower && !velm::call_method(self.borrower, kTakeBack, self.lentMemory, wait)) return false;
    self.borrower = nullptr;
    return true;
}

bool acceptsLoans(const _kivo_bufferref& self) {
    return velm::object_getmethod(self.buffer, kLend) != nullptr;
}
