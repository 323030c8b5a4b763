#pragma once

#include "data/data_ref.h"
#include "externals/external_base.h"
#include "support/listbase.h"

namespace KIVO {

/// A tree of named values: a preset, or the state that one patcher leaves to the next.
/// It is not locked; one thread at a time builds or reads it.
class PatcherStateInterface {
public:
    virtual ~PatcherStateInterface() = default;

    virtual bool isEmpty() const = 0;
    /// Whether the key is present, whatever it holds. Allocates nothing.
    virtual bool containsValue(const char* key) const = 0;

    /// A key that is missing, or holds another kind, becomes a new empty state (which allocates).
    virtual PatcherStateInterface& getSubState(const char* key) = 0;
    virtual PatcherStateInterface& getSubStateAt(const char* key, size_t index) = 0;

    /// Throw `std::out_of_range` for a missing key or index and `std::bad_variant_access` for another kind.
    virtual const PatcherStateInterface& getSubState(const char* key) const = 0;
    virtual const PatcherStateInterface& getSubStateAt(const char* key, size_t index) const = 0;

    /// A key that is present keeps its value. What is moved in is gone from the caller even then.
    virtual void add(const char* key, double value) = 0;
    virtual void add(const char* key, long value) = 0;
    virtual void add(const char* key, unsigned long value) = 0;
    virtual void add(const char* key, bool value) = 0;
    virtual void add(const char* key, HolderPtr<ExternalBase> external) = 0;
    virtual void add(const char* key, PatcherEventTarget* target) = 0;
    virtual void add(const char* key, const listbase<double>& list) = 0;
    virtual void add(const char* key, DataRef&& ref) = 0;
    virtual void add(const char* key, MultiDataRef&& ref) = 0;
    virtual void add(const char* key, double* signal) = 0;
    virtual void add(const char* key, const char* text) = 0;

    /// Each throws `std::bad_variant_access` unless the key holds its kind, and leaves a missing key
    /// present but empty.
    virtual double getFloat(const char* key) = 0;
    virtual long getInt(const char* key) = 0;
    virtual unsigned long getIndex(const char* key) = 0;
    virtual bool getBool(const char* key) = 0;
    /// Takes the object out of the state.
    virtual HolderPtr<ExternalBase> getExternalPtr(const char* key) = 0;
    virtual PatcherEventTarget* getEventTarget(const char* key) = 0;
    virtual listbase<double> getList(const char* key) = 0;
    virtual DataRef& getDataRef(const char* key) = 0;
    virtual MultiDataRef& getMultiDataRef(const char* key) = 0;
    virtual double* getSignal(const char* key) = 0;
    virtual const char* getString(const char* key) = 0;

    /// Null unless the key holds that kind. These two neither throw nor allocate, so with them the audio
    /// thread can read a preset of any shape.
    virtual const PatcherStateInterface* findSubState(const char* key) const = 0;
    virtual const double* findFloat(const char* key) const = 0;
};

}  // namespace KIVO
