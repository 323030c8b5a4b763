#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "data/data_ref.h"
#include "support/platform.h"

namespace KIVO {

/// A typed window on a data reference. Whatever allocates throws `std::bad_alloc` on failure and then
/// leaves the reference as it was.
template <typename T, typename Ref>
class DataView {
public:
    virtual ~DataView() = default;

    /// Catches up with the reference. It allocates nothing, so it is the audio thread's way to follow
    /// `processDataViewUpdate`.
    virtual void updateCachedSize() = 0;
    /// Gives the reference the requested channels and size, when channels were requested. A change of
    /// channel count clears the contents. Returns the view to use from now on, which is this one.
    virtual DataView* allocateIfNeeded() = 0;
    virtual void setSize(size_t frameCount) = 0;
    /// Keeps the number of frames and discards the contents.
    virtual void setChannels(size_t channelCount) = 0;
};

/// A view of interleaved samples: channel c of frame f is `data[f * channels + c]`.
template <typename T, typename Ref>
class InterleavedAudioBuffer : public DataView<T, Ref> {
public:
    static constexpr DataType::Type kType =
        std::is_same_v<T, float> ? DataType::Type::Float32 : DataType::Type::Float64;

    /// An untyped reference takes the view's type, with no channels and a rate of 44100 Hz.
    explicit InterleavedAudioBuffer(Ref& ref, DataType::Type type = kType) : dataRef(&ref) {
        if (ref.type.type == DataType::Type::Untyped) ref.type = {type, 0, 44100.0};
        cacheSize();
    }

    void updateCachedSize() final { cacheSize(); }
    InterleavedAudioBuffer* allocateIfNeeded() final;
    void setSize(size_t frameCount) final;
    void setChannels(size_t channelCount) final;

    /// Asks the next `allocateIfNeeded` for at least this much; it never lowers another view's request.
    void request(size_t frameCount, size_t channelCount) {
        dataRef->requestedSize = std::max(dataRef->requestedSize, bytesFor(frameCount, channelCount));
        requestedChannels = channelCount;
    }

    void setSampleRate(double rate) {
        dataRef->type.samplerate = rate;
        cacheSize();
    }

    std::int32_t refcount = 0;  ///< The `DataViewRef` handles that hold this view.
    size_t frames = 0;
    Ref* dataRef;
    size_t requestedChannels = 0;  ///< 0 when none were asked for.
    size_t channels = 0;
    T* data = nullptr;

private:
    static size_t bytesFor(size_t frameCount, size_t channelCount) {
        return checkedSize(frameCount, checkedSize(channelCount, sizeof(T)));
    }

    void cacheSize() {
        channels = dataRef->type.channels;
        data = reinterpret_cast<T*>(dataRef->data);
        frames = channels == 0 ? 0 : dataRef->size / sizeof(T) / channels;
    }
};

class Float32Buffer final : public InterleavedAudioBuffer<float, DataRef> {
public:
    using InterleavedAudioBuffer::InterleavedAudioBuffer;
};

class Float64Buffer final : public InterleavedAudioBuffer<double, DataRef> {
public:
    using InterleavedAudioBuffer::InterleavedAudioBuffer;
};

/// Holds one count of a view made with `new`, or none; the last handle deletes the view. The count is
/// not atomic.
template <typename T, typename Buffer>
class DataViewRef {
public:
    DataViewRef() = default;
    DataViewRef(Buffer* view) : view_(view) {
        if (view_) ++view_->refcount;
    }
    /// Holds a new view on the reference.
    explicit DataViewRef(DataRef& ref) : DataViewRef(new Buffer(ref)) {}
    DataViewRef(const DataViewRef& other) : DataViewRef(other.view_) {}
    DataViewRef& operator=(DataViewRef other) noexcept {
        std::swap(view_, other.view_);
        return *this;
    }
    ~DataViewRef() {
        if (view_ && --view_->refcount == 0) delete view_;
    }

    Buffer* get() const { return view_; }
    Buffer* operator->() const { return view_; }
    Buffer& operator*() const { return *view_; }
    explicit operator bool() const { return view_ != nullptr; }

private:
    Buffer* view_ = nullptr;
};

using Float32View = DataViewRef<float, Float32Buffer>;
using Float64View = DataViewRef<double, Float64Buffer>;

template <typename T, typename Ref>
InterleavedAudioBuffer<T, Ref>* InterleavedAudioBuffer<T, Ref>::allocateIfNeeded() {
    if (requestedChannels == 0) return this;
    dataRef->allocateIfNeeded();
    if (channels != 0 && channels != requestedChannels && dataRef->data) {
        Platform::instance()->memset(dataRef->data, 0, dataRef->size);
    }
    dataRef->type.channels = requestedChannels;
    cacheSize();
    return this;
}

template <typename T, typename Ref>
void InterleavedAudioBuffer<T, Ref>::setSize(size_t frameCount) {
    const size_t earlierRequest = std::exchange(dataRef->requestedSize, bytesFor(frameCount, channels));
    try {
        dataRef->allocateIfNeeded();
    } catch (...) {
        dataRef->requestedSize = earlierRequest;
        throw;
    }
    cacheSize();
}

template <typename T, typename Ref>
void InterleavedAudioBuffer<T, Ref>::setChannels(size_t channelCount) {
    if (channelCount == channels) return;
    const size_t bytes = bytesFor(frames, channelCount);
    dataRef->borrow(bytes == 0 ? nullptr : static_cast<char*>(allocateZeroed(bytes)), bytes);
    if (bytes != 0) dataRef->allocated = dataRef->needsFill = true;
    dataRef->requestedSize = bytes;
    dataRef->type.channels = channelCount;
    cacheSize();
}

}  // namespace KIVO
