#pragma once

#include <memory>
#include <unordered_map>

#include "support/tag_hash.h"
#include "support/types.h"

namespace KIVO {

/// An owned, zero-terminated text.
class String {
public:
    String() = default;
    String(const char* text) { append(text); }
    String(const String& other) : String(other.c_str()) {}
    String(String&& other) noexcept { swap(other); }
    String& operator=(String other) noexcept {
        swap(other);
        return *this;
    }

    void append(const char* text);

    /// Never null.
    const char* c_str() const { return buffer_ ? buffer_.get() : ""; }
    size_t length() const { return length_; }
    /// In bytes, the terminator's included: 0, then 16, 32, 64 and so on.
    size_t capacity() const { return capacity_; }

private:
    void swap(String& other) noexcept;

    std::unique_ptr<char[]> buffer_;
    size_t length_ = 0;
    size_t capacity_ = 0;
};

/// A key given either as a `String` or as a plain text, so that looking one up allocates nothing.
struct StringKey {
    StringKey(const char* key) : text(key) {}
    StringKey(const String& key) : text(key.c_str()) {}
    const char* text;
};

struct StringHasher {
    using is_transparent = void;
    size_t operator()(StringKey key) const { return hashTag(key.text); }
};

struct StringEqual {
    using is_transparent = void;
    bool operator()(StringKey left, StringKey right) const;
};

template <typename Value>
using StringMap = std::unordered_map<String, Value, StringHasher, StringEqual>;

}  // namespace KIVO
