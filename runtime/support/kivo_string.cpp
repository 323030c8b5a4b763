/*
 * Grows, swaps and compares texts through the current platform's text and memory services, while
 * the buffers themselves come from the ordinary heap.
 */
#include "support/kivo_string.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "support/platform.h"

namespace KIVO {
namespace {

constexpr size_t kSmallestCapacity = 16;

}  // namespace

void String::append(const char* text) {
    const size_t added = Platform::instance()->strlen(text);
    const size_t length = length_ + added;

    // The text may lie in the old buffer, which therefore lives until it has been copied.
    std::unique_ptr<char[]> old;
    // Equality also grows, because the terminator needs a byte: length 16 does not fit a capacity
    // of 16, and bit_ceil(17) gives 32.
    if (capacity_ <= length) {
        const size_t capacity = std::max(kSmallestCapacity, std::bit_ceil(length + 1));
        old = std::exchange(buffer_, std::make_unique<char[]>(capacity));
        capacity_ = capacity;
        if (old) Platform::instance()->memcpy(buffer_.get(), old.get(), length_);
    }
    // Neither copy brings a terminator along, so the next line has to write it.
    Platform::instance()->memcpy(buffer_.get() + length_, text, added);
    buffer_[length] = '\0';
    length_ = length;
}

void String::swap(String& other) noexcept {
    std::swap(buffer_, other.buffer_);
    std::swap(length_, other.length_);
    std::swap(capacity_, other.capacity_);
}

bool StringEqual::operator()(StringKey left, StringKey right) const {
    return Platform::instance()->strcmp(left.text, right.text) == 0;
}

}  // namespace KIVO
