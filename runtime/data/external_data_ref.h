#pragma once

#include <functional>
#include <string>
#include <utility>

#include "data/data_ref.h"

namespace KIVO {

/// Gives memory that was handed in back to whoever supplied it, on the thread that lets it go.
using ExternalDataReleaser = std::function<void(const char* id, char* memory)>;

/// Memory that a mirror has let go of, with the releaser that gives it back to its lender.
struct MemoryToGiveBack {
    std::string id;
    char* memory = nullptr;
    ExternalDataReleaser releaser;

    void giveBack() const {
        if (releaser && memory) releaser(id.c_str(), memory);
    }
};

struct ExternalDataInfo {
    DataType::Type type = DataType::Type::Untyped;
    const char* file = nullptr;
    const char* tag = nullptr;
};

/// The engine's mirror of a data reference that the host side fills. The host reads it from within its
/// `ExternalDataHandler`; only the engine changes it.
class ExternalDataRef {
public:
    explicit ExternalDataRef(std::string id) : id_(std::move(id)) {}

    const char* getId() const { return id_.c_str(); }
    /// Empty when the reference has none, as the tag is.
    const char* getFile() const { return file_.c_str(); }
    const char* getTag() const { return tag_.c_str(); }
    /// The reference's index in its patcher.
    DataRefIndex getIndex() const { return index_; }
    ExternalDataInfo getInfo() const;

    /// Null only while the engine rebuilds its mirrors.
    const DataRef* getDataRef() const { return dataRef_; }
    char* getData() const { return dataRef_ ? dataRef_->data : memory_; }
    size_t getSizeInBytes() const { return dataRef().size; }
    DataType getType() const { return dataRef().type; }
    /// Whether the patcher wrote into the data during this block.
    bool isTouched() const { return dataRef().touched; }

    /// Whether memory of this sample width can be bound. Between patchers, none can.
    bool accepts(DataType::Type type) const;

    /// Borrows the memory, or none, and lets go of what the reference had.
    void updateDataRef(char* data, size_t bytes);
    /// The same with memory that came without a releaser. Unless it is the memory already lent, the
    /// releaser that came with the lent memory gives that back and is then dropped.
    void updateDataRefWithoutReleaser(char* data, size_t bytes);
    /// Takes the channels and the rate. The sample width, which other threads read, is never written.
    void setFormat(const DataType& type);
    void setReleaser(ExternalDataReleaser releaser) { releaser_ = std::move(releaser); }
    void clearTouched() { dataRef().touched = false; }

    /// Mirrors a reference of a new patcher. Memory handed in for the old one is let go of, and its
    /// releaser with it: the caller gives it back.
    [[nodiscard]] MemoryToGiveBack attach(DataRefIndex index, DataRef& ref);
    /// The patcher that had the reference is gone.
    void detach() { dataRef_ = nullptr; }
    /// Lets go of the memory handed in, unless it is `successor`, which takes its place, and hands it and its
    /// releaser to the caller, to be given back later.
    [[nodiscard]] MemoryToGiveBack letGoOfMemory(char* successor);

private:
    /// The same, but gives the memory back at once, on the thread that lets it go, and keeps the releaser.
    void giveBackMemory(char* successor);
    DataRef& dataRef() const;

    DataRefIndex index_ = -1;
    DataRef* dataRef_ = nullptr;
    std::string id_;
    std::string file_;
    std::string tag_;
    char* memory_ = nullptr;  ///< What was last handed in.
    ExternalDataReleaser releaser_;
};

}  // namespace KIVO
