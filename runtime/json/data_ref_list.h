#pragma once

#include <string>
#include <vector>

#include "support/types.h"

namespace KIVO {

enum class DataRefType { File = 0, URL = 1 };

/// Where data references get their contents, read from a text like
/// `[{"id": "SoundFile", "file": "bell.wav"}, {"id": "Other", "url": "..."}]`.
class DataRefList {
public:
    /// Skips elements without an id or a location; a file wins over a URL. Throws the JSON library's
    /// exceptions for a text that does not parse, and for an id or location that is no string.
    explicit DataRefList(const std::string& json);

    size_t size() const { return entries_.size(); }

    /// An index out of range gives the empty text, or `File`.
    std::string datarefIdAtIndex(size_t index) const { return at(index).id; }
    std::string datarefLocationAtIndex(size_t index) const { return at(index).location; }
    DataRefType datarefTypeAtIndex(size_t index) const { return at(index).type; }

private:
    struct Entry {
        std::string id;
        std::string location;
        DataRefType type = DataRefType::File;
    };

    Entry at(size_t index) const { return index < size() ? entries_[index] : Entry{}; }

    std::vector<Entry> entries_;
};

}  // namespace KIVO
