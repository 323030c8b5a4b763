#include "quon/lifeline.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace lumo::quon {

/// One object at a time: its address, and how often the place has been taken.
struct lifeline::place {
    std::recursive_mutex mutex;  ///< Held while a call is in the object; recursive for a call that ends it.
    void* target = nullptr;
    std::uint64_t generation = 0;
};

namespace {

/// Every place ever made. They are kept for the whole process, because late calls may still name them.
struct places {
    std::mutex mutex;
    std::vector<std::unique_ptr<lifeline::place>> all;
    std::vector<lifeline::place*> free;
};

places& all_places() {
    static auto* const made = new places;
    return *made;
}

}  // namespace

lifeline::lifeline(void* target) {
    places& pool = all_places();
    {
        const std::lock_guard lock(pool.mutex);
        if (pool.free.empty()) pool.free.push_back(pool.all.emplace_back(std::make_unique<place>()).get());
        place_ = pool.free.back();
        pool.free.pop_back();
    }
    const std::lock_guard lock(place_->mutex);
    place_->target = target;
    generation_ = ++place_->generation;
}

lifeline::lifeline(lifeline&& other) noexcept
    : place_(std::exchange(other.place_, nullptr)), generation_(other.generation_) {}

lifeline& lifeline::operator=(lifeline&& other) noexcept {
    if (this != &other) {
        cut();
        place_ = std::exchange(other.place_, nullptr);
        generation_ = other.generation_;
    }
    return *this;
}

void lifeline::cut() {
    place* ending = std::exchange(place_, nullptr);
    if (!ending) return;
    {
        const std::lock_guard lock(ending->mutex);
        ending->target = nullptr;
        ++ending->generation;
    }
    places& pool = all_places();
    const std::lock_guard lock(pool.mutex);
    pool.free.push_back(ending);
}

lifeline::address_atoms lifeline::address() const {
    address_atoms atoms{};
    velm::atom_setobj(&atoms[0], place_);
    velm::atom_setlong(&atoms[1], static_cast<long>(generation_));
    return atoms;
}

bool lifeline::reach_with(short count, const velm::atom* atoms, void (*call)(void*, void*), void* context) {
    if (count < address_size || !atoms) return false;
    auto* named = static_cast<place*>(velm::atom_getobj(&atoms[0]));
    if (!named) return false;
    const std::lock_guard lock(named->mutex);
    if (!named->target || named->generation != static_cast<std::uint64_t>(velm::atom_getlong(&atoms[1]))) {
        return false;
    }
    call(named->target, context);
    return true;
}

}  // namespace lumo::quon
