/*
 * Binds memory lent by the host to the external references of the current patcher. One container
 * keeps a mirror for each id across patchers, the other lists the attached mirrors by position,
 * and rebuild renews both. Around a run, begin lets the handler bind memory at once and then
 * drains the queue, and end completes the pair. A change made either way is reported to onChange_
 * by the patcher's index, not by the list position.
 */
#include "data/external_data_exchange.h"

#include <utility>

namespace KIVO {

ExternalDataExchange::ExternalDataExchange(std::function<void(DataRefIndex)> onChange)
    : onChange_(std::move(onChange)),
      update_([this](DataRefIndex position, char* data, size_t bytes, DataType type) {
          update(position, data, bytes, type);
      }),
      release_([this](DataRefIndex position) { update(position, nullptr, 0, {}); }) {}

std::vector<MemoryToGiveBack> ExternalDataExchange::rebuild(PatcherInterface& patcher) {
    std::vector<MemoryToGiveBack> letGo;
    const auto keep = [&](MemoryToGiveBack memory) {
        if (memory.releaser) letGo.push_back(std::move(memory));
    };
    for (auto& [id, mirror] : mirrors_) mirror->detach();
    list_.clear();

    // Skipped references make positions differ from indices: if reference 0 is internal and 1 and
    // 2 are named, list_ holds them at positions 0 and 1.
    for (DataRefIndex index = 0; index < patcher.getNumDataRefs(); ++index) {
        DataRef* ref = patcher.getDataRef(index);
        if (!ref || ref->internal || !ref->name) continue;
        ExternalDataRef& mirror =
            *mirrors_.try_emplace(ref->name, std::make_shared<ExternalDataRef>(ref->name)).first->second;
        keep(mirror.attach(index, *ref));
        list_.push_back(&mirror);
    }

    // Mirrors still detached have ids that the new patcher lacks. Their memory must be taken out
    // before the mirror, and the releaser in it, is destroyed.
    std::erase_if(mirrors_, [&](const auto& entry) {
        if (entry.second->getDataRef()) return false;
        keep(entry.second->letGoOfMemory(nullptr));
        return true;
    });
    return letGo;
}

ExternalDataRef* ExternalDataExchange::at(DataRefIndex position) const {
    return position >= 0 && static_cast<size_t>(position) < list_.size() ? list_[position] : nullptr;
}

void ExternalDataExchange::queueSet(const char* id, char* data, size_t bytes, DataType type,
                                    ExternalDataReleaser releaser) {
    const std::lock_guard lock(mirrorsMutex_);
    const ExternalDataRef* mirror = find(id);
    if (!mirror || !mirror->accepts(type.type)) return;
    queue_.enqueue(
        {std::make_shared<String>(id), data, bytes, type, ExternalDataEvent::Kind::Set, std::move(releaser)});
    // Raised only after the event is in the queue, so that begin finds the event once it sees the
    // notice.
    queued_.raise();
}

void ExternalDataExchange::queueRelease(const char* id) {
    queue_.enqueue({.id = std::make_shared<String>(id)});
    queued_.raise();
}

void ExternalDataExchange::begin() {
    begunHandler_ = list_.empty() ? nullptr : handler_.load();
    if (begunHandler_) {
        begunHandler_->processBeginCallback(static_cast<DataRefIndex>(count()), list_.data(), update_,
                                            release_);
    }
    // The queue comes after the handler, so a queued set replaces what the handler has just bound
    // to the same reference.
    if (!queued_.take()) return;
    for (ExternalDataEvent event; queue_.dequeue(event);) apply(event);
}

void ExternalDataExchange::end() {
    ExternalDataHandler* handler = std::exchange(begunHandler_, nullptr);
    if (!handler) return;
    handler->processEndCallback(static_cast<DataRefIndex>(count()), list_.data());
    for (ExternalDataRef* mirror : list_) mirror->clearTouched();
}

ExternalDataRef* ExternalDataExchange::find(const char* id) const {
    const auto entry = mirrors_.find(id);
    return entry == mirrors_.end() ? nullptr : entry->second.get();
}

void ExternalDataExchange::update(DataRefIndex position, char* data, size_t bytes, const DataType& type) {
    ExternalDataRef* mirror = at(position);
    if (!mirror) return;
    if (mirror->accepts(type.type)) {
        mirror->updateDataRefWithoutReleaser(data, bytes);
        mirror->setFormat(type);
    } else {
        mirror->updateDataRef(nullptr, 0);
    }
    onChange_(mirror->getIndex());
}

void ExternalDataExchange::apply(ExternalDataEvent& event) {
    ExternalDataRef* mirror = find(event.id->c_str());
    if (!mirror) return;
    if (event.kind == ExternalDataEvent::Kind::Set) {
        // A patcher installed since the set was queued may want another sample width.
        if (!mirror->accepts(event.type.type)) return;
        mirror->setFormat(event.type);
    }
    mirror->updateDataRef(event.data, event.size);
    // Stored after updateDataRef, which still needs the old releaser to give the old memory back.
    // A release carries none, so this clears it.
    mirror->setReleaser(std::move(event.releaser));
    onChange_(mirror->getIndex());
}

}  // namespace KIVO
