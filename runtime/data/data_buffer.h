#pragma once

#include <cstring>
#include <vector>

#include "support/types.h"

namespace KIVO {

/// Bytes that are owned and can grow.
class DataBuffer {
public:
    /// All zero.
    explicit DataBuffer(size_t size) : bytes_(size) {}
    DataBuffer(const char* bytes, size_t size) : bytes_(bytes, bytes + size) {}
    /// The text with its terminator.
    explicit DataBuffer(const char* text) : DataBuffer(text, std::strlen(text) + 1) {}

    char* data() { return bytes_.data(); }
    const char* data() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }

    /// New bytes are zero.
    void resize(size_t size) { bytes_.resize(size); }

private:
    std::vector<char> bytes_;
};

}  // namespace KIVO
