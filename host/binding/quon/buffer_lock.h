#pragma once

#include "quon/host_handle.h"
#include "quon/object_base.h"

namespace lumo::quon {

/// Finds the host's sample buffer of a name whenever there is one.
class buffer_reference {
public:
    /// [main]
    buffer_reference(object_base& owner, symbol name)
        : reference_(velm::buffer_ref_new(owner.host_object(), name)) {}

    /// [main]
    void set(symbol name) { velm::buffer_ref_set(reference_.get(), name); }

    /// [any] Null when no buffer has the name.
    velm::buffer* host_buffer() const { return velm::buffer_ref_getobject(reference_.get()); }

private:
    object_handle<velm::buffer_ref> reference_;
};

/// Holds a buffer's samples still for as long as it lives.
///
/// [audio] `buffer_lock<true>` never waits, and has no samples while the buffer is being edited.
/// [main] `buffer_lock<false>` is an edit: it waits for the other locks, and marks the buffer as changed.
template <bool for_audio = true>
class buffer_lock {
public:
    explicit buffer_lock(const buffer_reference& reference) : buffer_(reference.host_buffer()) {
        if constexpr (for_audio) {
            samples_ = velm::buffer_locksamples(buffer_);
        } else {
            velm::buffer_info info{};
            velm::buffer_edit_begin(buffer_);
            velm::buffer_getinfo(buffer_, &info);
            samples_ = info.samples;
        }
    }

    ~buffer_lock() {
        if constexpr (for_audio) {
            if (samples_) velm::buffer_unlocksamples(buffer_);
        } else {
            velm::buffer_edit_end(buffer_, 1);
        }
    }

    buffer_lock(const buffer_lock&) = delete;
    buffer_lock& operator=(const buffer_lock&) = delete;

    /// Interleaved; null when there are none to be had.
    float* samples() const { return samples_; }
    /// The buffer that was locked, to ask for its size and rate; the reference may have moved on.
    velm::buffer* host_buffer() const { return buffer_; }

private:
    velm::buffer* buffer_;
    float* samples_ = nullptr;
};

}  // namespace lumo::quon
