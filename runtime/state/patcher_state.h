/*
 * Keeps a patcher's state as a map from keys to holders, where a holder can itself contain further
 * states, which makes the tree. Writers use the `add` overloads, which share `insert`; typed
 * readers go through `get`, which reaches the holder by `slot` and lets it convert itself. The
 * const lookups use `find` or `at` instead and never change the map. No method here removes an
 * entry.
 */
#pragma once

#include <utility>

#include "state/patcher_state_interface.h"
#include "state/value_holder.h"
#include "support/kivo_string.h"

namespace KIVO {

/// The state tree. Iterating over it gives pairs of `String` and `ValueHolder`, in no particular order.
class PatcherState final : public PatcherStateInterface {
public:
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }
    size_t size() const { return values_.size(); }

    bool isEmpty() const override { return values_.empty(); }
    // Also true for a key whose holder is still empty, such as one made by a getter.
    bool containsValue(const char* key) const override { return find(key) != nullptr; }

    // Makes the key if it is missing, which is how a tree is built from the top down; a reference
    // to a const state selects the overload that throws instead.
    PatcherState& getSubState(const char* key) override { return static_cast<PatcherState&>(slot(key)); }
    PatcherState& getSubStateAt(const char* key, size_t index) override { return slot(key)[index]; }
    const PatcherState& getSubState(const char* key) const override {
        return static_cast<const PatcherState&>(at(key));
    }
    const PatcherState& getSubStateAt(const char* key, size_t index) const override { return at(key)[index]; }

    // As with the other overloads, the holder is built before the key is looked up; if the key
    // exists, the new holder is discarded and the old value stays.
    void add(const char* key, double value) override { insert(key, ValueHolder(value)); }
    void add(const char* key, long value) override { insert(key, ValueHolder(value)); }
    void add(const char* key, unsigned long value) override { insert(key, ValueHolder(value)); }
    void add(const char* key, bool value) override { insert(key, ValueHolder(value)); }
    void add(const char* key, HolderPtr<ExternalBase> external) override {
        insert(key, ValueHolder(std::move(external)));
    }
    void add(const char* key, PatcherEventTarget* target) override { insert(key, ValueHolder(target)); }
    void add(const char* key, const listbase<double>& list) override { insert(key, ValueHolder(list)); }
    void add(const char* key, DataRef&& ref) override { insert(key, ValueHolder(std::move(ref))); }
    void add(const char* key, MultiDataRef&& ref) override { insert(key, ValueHolder(std::move(ref))); }
    void add(const char* key, double* signal) override { insert(key, ValueHolder(signal)); }
    void add(const char* key, const char* text) override { insert(key, ValueHolder(text)); }

    // The typed getters are not const, because asking for a missing key inserts it. Use
    // `findFloat` or `findSubState` to probe for a key without that effect.
    double getFloat(const char* key) override { return get<double>(key); }
    long getInt(const char* key) override { return get<long>(key); }
    unsigned long getIndex(const char* key) override { return get<unsigned long>(key); }
    bool getBool(const char* key) override { return get<bool>(key); }
    HolderPtr<ExternalBase> getExternalPtr(const char* key) override {
        return get<HolderPtr<ExternalBase>>(key);
    }
    PatcherEventTarget* getEventTarget(const char* key) override { return get<PatcherEventTarget*>(key); }
    // Returns a copy of the list, so changing it leaves the state as it was.
    listbase<double> getList(const char* key) override { return get<const listbase<double>&>(key); }
    // Unlike `getList`, gives a reference, so the caller works on the object that the holder
    // refers to, and must not use it after the state is gone.
    DataRef& getDataRef(const char* key) override { return get<DataRef&>(key); }
    MultiDataRef& getMultiDataRef(const char* key) override { return get<MultiDataRef&>(key); }
    double* getSignal(const char* key) override { return get<double*>(key); }
    const char* getString(const char* key) override { return get<const char*>(key); }

    // Null for a missing key, where the const `getSubState` throws.
    const PatcherState* findSubState(const char* key) const override;
    const double* findFloat(const char* key) const override;

private:
    template <typename Kind>
    Kind get(const char* key) {
        // Names the conversion operator outright, so that exactly the one for `Kind` runs. A cast
        // to `long`, say, could also consider the holder's other numeric conversions.
        return slot(key).operator Kind();
    }

    const ValueHolder* find(const char* key) const;
    /// Throws `std::out_of_range` for a missing key.
    const ValueHolder& at(const char* key) const;
    /// Inserts a missing key with an empty holder.
    ValueHolder& slot(const char* key);
    void insert(const char* key, ValueHolder value);

    StringMap<ValueHolder> values_;
};

/// Copies numbers, indices, lists and nested states; texts and every other kind are left out. Values that
/// the destination already has win.
void copyPreset(const PatcherState& source, PatcherStateInterface& destination);

}  // namespace KIVO
