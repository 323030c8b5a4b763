#pragma once

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "support/platform.h"

namespace KIVO {

/// Prints "list index out of range", once in the life of the current platform interface.
void reportListIndexError();

/// A growable list of numbers in the platform's memory. An index out of range is reported, reads as 0
/// and writes nowhere. A list belongs to one thread at a time.
template <typename T>
class listbase {
    static_assert(std::is_arithmetic_v<T>);

public:
    listbase() = default;
    listbase(std::initializer_list<T> values) { assign(values.begin(), values.size()); }
    listbase(const listbase& other) { assign(other.data_, other.length_); }
    listbase(listbase&& other) noexcept { swap(other); }
    listbase& operator=(listbase other) noexcept {
        swap(other);
        return *this;
    }
    ~listbase() { releaseBytes(data_); }

    size_t length() const { return length_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return length_ == 0; }

    /// Makes room for `count` elements. The length stays; without `keep` a list that grows reads zeros.
    void allocate(size_t count, bool keep);

    /// Allocates only when the list is full.
    void push(T value) {
        allocate(length_ + 1, true);
        data_[length_++] = value;
    }

    /// New elements are 0. The storage never shrinks, so the audio thread may shorten a list.
    void resize(size_t length) {
        allocate(length, true);
        if (length > length_) std::fill(data_ + length_, data_ + length, T{});
        length_ = length;
    }

    void clear() { length_ = 0; }

    T& operator[](size_t index) {
        if (index < length_) return data_[index];
        reportListIndexError();
        return spare_ = T{};
    }

    T operator[](size_t index) const {
        if (index < length_) return data_[index];
        reportListIndexError();
        return T{};
    }

    T* begin() { return data_; }
    T* end() { return data_ + length_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + length_; }

private:
    static constexpr size_t kGrowthStep = 8;

    void assign(const T* values, size_t count) {
        if (count == 0) return;
        allocate(count, false);
        Platform::instance()->memcpy(data_, values, count * sizeof(T));
        length_ = count;
    }

    void swap(listbase& other) noexcept {
        std::swap(length_, other.length_);
        std::swap(data_, other.data_);
        std::swap(capacity_, other.capacity_);
    }

    size_t length_ = 0;
    T* data_ = nullptr;
    size_t capacity_ = 0;
    T spare_{};
};

template <typename T>
void listbase<T>::allocate(size_t count, bool keep) {
    if (count <= capacity_) return;
    const size_t steps = count / kGrowthStep + 1;
    auto* data = static_cast<T*>(allocateBytes(checkedSize(steps, kGrowthStep * sizeof(T))));
    if (keep && length_ != 0) {
        Platform::instance()->memcpy(data, data_, length_ * sizeof(T));
    } else {
        std::fill_n(data, length_, T{});
    }
    releaseBytes(std::exchange(data_, data));
    capacity_ = steps * kGrowthStep;
}

}  // namespace KIVO
