/*
 * Keeps track of which memory a reference borrows and how it gets back to its lender. While a
 * patcher stays in place, a change calls the releaser at once; when it is replaced, attach and
 * letGoOfMemory hand memory and releaser to the caller instead. memory_ and releaser_ belong
 * together, so code that changes one must settle the other.
 */
#include "data/external_data_ref.h"

#include "support/platform.h"

namespace KIVO {

ExternalDataInfo ExternalDataRef::getInfo() const {
    return {dataRef_ ? dataRef_->type.type : DataType::Type::Untyped, getFile(), getTag()};
}

bool ExternalDataRef::accepts(DataType::Type type) const {
    // Untyped is refused even where the reference itself is untyped.
    return dataRef_ && type != DataType::Type::Untyped && type == dataRef_->type.type;
}

void ExternalDataRef::updateDataRef(char* data, size_t bytes) {
    DataRef& ref = dataRef();
    giveBackMemory(data);
    ref.borrow(data, bytes);
}

void ExternalDataRef::updateDataRefWithoutReleaser(char* data, size_t bytes) {
    // Compared before updateDataRef overwrites memory_. With A lent under releaser R, binding A
    // again keeps R, while binding B calls R for A and then drops it.
    const bool lentBefore = data == memory_;
    updateDataRef(data, bytes);
    if (!lentBefore) releaser_ = nullptr;
}

void ExternalDataRef::setFormat(const DataType& type) {
    dataRef().type.channels = type.channels;
    dataRef().type.samplerate = type.samplerate;
}

MemoryToGiveBack ExternalDataRef::attach(DataRefIndex index, DataRef& ref) {
    index_ = index;
    dataRef_ = &ref;
    // A std::string must not be assigned a null pointer, so null becomes empty text.
    file_ = ref.file ? ref.file : "";
    tag_ = ref.tag ? ref.tag : "";
    // The releaser came with the old memory and must never be shown the new patcher's own.
    return memory_ != ref.data ? letGoOfMemory(ref.data) : MemoryToGiveBack{};
}

void ExternalDataRef::giveBackMemory(char* successor) {
    char* const previous = std::exchange(memory_, successor);
    if (releaser_ && previous && previous != successor) releaser_(getId(), previous);
}

MemoryToGiveBack ExternalDataRef::letGoOfMemory(char* successor) {
    char* const previous = std::exchange(memory_, successor);
    ExternalDataReleaser releaser = std::exchange(releaser_, nullptr);
    if (!previous || previous == successor) return {};
    return {id_, previous, std::move(releaser)};
}

DataRef& ExternalDataRef::dataRef() const {
    if (!dataRef_) Platform::instance()->assertTrue(false, "_dataRef must be non null");
    return *dataRef_;
}

}  // namespace KIVO
