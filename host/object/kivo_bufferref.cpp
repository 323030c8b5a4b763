#include "kivo_bufferref.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "KIVO.h"
#include "helper_class.h"

namespace {

velm::velmclass* bufferRefClass = nullptr;

const quon::symbol kLend{"set_external_sampleptr"};

void release(LentMemory& loan) {
    KIVO::releaseBytes(loan.memory);
    loan = {};
}

/// [main] Memory that a buffer still showed when its box went. It is never freed, and stays in reach.
void keepForGood(LentMemory& loan) {
    static auto* const kept = new std::vector<float*>;
    kept->push_back(std::exchange(loan.memory, nullptr));
}

/// [main] After the box's own buffers have gone, a loan can end when no buffer of its name is left, or when
/// that buffer has shown the memory and shows other samples now.
void endLoan(_kivo_bufferref& self, LentMemory& loan) {
    velm::buffer_ref_set(self.bufferRef, loan.borrower);
    velm::buffer* borrower = velm::buffer_ref_getobject(self.bufferRef);
    const float* shown = velm::buffer_locksamples(borrower);
    if (shown) velm::buffer_unlocksamples(borrower);
    if (!borrower || (loan.shown && shown != loan.memory)) return release(loan);

    // A request that the main thread has yet to carry out would show the memory after the box has gone.
    const char* state = shown == loan.memory ? "\" still shows" : "\" has yet to show";
    const std::string text = std::string("Velm buffer \"") + loan.borrower->name + state +
                             " the samples of a box that has gone; they are kept for it";
    velm::object_warn(borrower, "%s", text.c_str());
    keepForGood(loan);
}

/// [audio] Where that loan to that buffer is kept, or else an empty place; null when there is neither.
LentMemory* placeForLoan(_kivo_bufferref& self, const float* memory, const velm::symbol* borrower) {
    const auto isThisLoan = [&](const LentMemory& loan) {
        return loan.memory == memory && loan.borrower == borrower;
    };
    auto place = std::find_if(self.loans.begin(), self.loans.end(), isThisLoan);
    if (place == self.loans.end()) {
        place =
            std::find_if(self.loans.begin(), self.loans.end(), [](const auto& loan) { return !loan.memory; });
    }
    return place == self.loans.end() ? nullptr : &*place;
}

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
    for (LentMemory& loan : self->loans) {
        if (loan.memory) endLoan(*self, loan);
    }
    velm::object_free(self->bufferRef);
}

velm::status kivo_bufferref_notify(_kivo_bufferref* self, velm::symbol* nameSpace, velm::symbol* message,
                                   void* sender, void* data) {
    return velm::buffer_ref_notify(self->bufferRef, nameSpace, message, sender, data);
}

void kivo_bufferref_setname(_kivo_bufferref* self, velm::symbol* name) {
    // A lock that this crosses cannot tell which buffer goes with which name, and the count shows it that.
    const std::atomic_ref renames(self->renames);
    ++renames;
    std::atomic_ref(self->name).store(name);
    velm::buffer_ref_set(self->bufferRef, name);
    ++renames;
}

velm::symbol* kivo_bufferref_getname(_kivo_bufferref* self) {
    return std::atomic_ref(self->name).load();
}

bool kivo_bufferref_buffer_exists(const _kivo_bufferref* self) {
    return velm::buffer_ref_exists(self->bufferRef) != 0;
}

float* kivo_bufferref_lock(_kivo_bufferref* self) {
    const std::atomic_ref renames(self->renames);
    const unsigned long before = renames;
    velm::symbol* name = kivo_bufferref_getname(self);
    self->buffer = velm::buffer_ref_getobject(self->bufferRef);
    self->boundName = before % 2 == 0 && renames == before ? name : nullptr;
    float* samples = velm::buffer_locksamples(self->buffer);
    self->locked = samples != nullptr;
    self->pending = self->pending && samples == self->pendingAddress && self->boundName == self->borrower;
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

bool hasRoomForLoan(_kivo_bufferref& self, const float* memory) {
    return !self.boundName || placeForLoan(self, memory, self.boundName) != nullptr;
}

bool lendMemory(_kivo_bufferref& self, float* memory, long frames, long channels, float* shown) {
    // In the block of a rename the loan waits for the next, which knows the buffer's name.
    velm::symbol* name = self.boundName;
    LentMemory* place = name ? placeForLoan(self, memory, name) : nullptr;
    if (!place) return false;
    if (!velm::call_method(self.buffer, kLend, memory, frames, channels, shown == nullptr)) return false;

    *place = {memory, name, false};
    self.borrower = name;
    kivo_bufferref_make_pending(&self, shown);
    kivo_bufferref_setlastaddress(&self, memory);
    return true;
}

void releaseLoans(_kivo_bufferref& self, const void* inUse, const float* shown) {
    velm::symbol* name = self.boundName;
    if (!name) return;
    for (LentMemory& loan : self.loans) {
        // What another buffer was asked to show is known only when it has gone with its box.
        if (!loan.memory || loan.borrower != name) continue;
        loan.shown = loan.shown || shown == loan.memory;
        if (loan.memory == inUse || shown == loan.memory) continue;
        // A buffer whose lock found nothing may still show the memory, and one that has not shown it yet
        // may do so when the main thread carries out the request. A request goes with the last buffer of
        // its name.
        const bool showsOther = self.locked && loan.shown;
        if (!self.buffer || showsOther) release(loan);
    }
}

bool acceptsLoans(const _kivo_bufferref& self) {
    return velm::object_getmethod(self.buffer, kLend) != nullptr;
}
