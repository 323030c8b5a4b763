/*
 * Stands in for a state tree without storing anything. Each sub-state, at whatever key, index or
 * depth, is this same object, and values handed to it are dropped. The two find methods and
 * containsValue still report a key as absent, so a caller that tests first can tell it from a real
 * value.
 */
#pragma once

#include "state/patcher_state_interface.h"

namespace KIVO {

/// The state of a patcher that starts from nothing: it stays empty, and every read succeeds with 0.
class PatcherStateDummy final : public PatcherStateInterface {
public:
    bool isEmpty() const override { return true; }
    bool containsValue(const char*) const override { return false; }

    // Returning itself lets a chain such as getSubState(a).getSubStateAt(b, 3) run to any depth
    // without allocating or throwing.
    PatcherStateInterface& getSubState(const char*) override { return *this; }
    PatcherStateInterface& getSubStateAt(const char*, size_t) override { return *this; }
    const PatcherStateInterface& getSubState(const char*) const override { return *this; }
    const PatcherStateInterface& getSubStateAt(const char*, size_t) const override { return *this; }

    void add(const char*, double) override {}
    void add(const char*, long) override {}
    void add(const char*, unsigned long) override {}
    void add(const char*, bool) override {}
    // The holder comes by value, so what is moved in ends with the parameter and is not kept here.
    void add(const char*, HolderPtr<ExternalBase>) override {}
    void add(const char*, PatcherEventTarget*) override {}
    void add(const char*, const listbase<double>&) override {}
    void add(const char*, DataRef&&) override {}
    void add(const char*, MultiDataRef&&) override {}
    void add(const char*, double*) override {}
    void add(const char*, const char*) override {}

    double getFloat(const char*) override { return 0; }
    long getInt(const char*) override { return 0; }
    unsigned long getIndex(const char*) override { return 0; }
    bool getBool(const char*) override { return false; }
    HolderPtr<ExternalBase> getExternalPtr(const char*) override { return nullptr; }
    PatcherEventTarget* getEventTarget(const char*) override { return nullptr; }
    listbase<double> getList(const char*) override { return {}; }
    // One member serves all keys: what a caller changes through the reference is seen by the next
    // getDataRef, whatever its key.
    DataRef& getDataRef(const char*) override { return dataRef_; }
    MultiDataRef& getMultiDataRef(const char*) override { return multiDataRef_; }
    double* getSignal(const char*) override { return nullptr; }
    const char* getString(const char*) override { return ""; }

    const PatcherStateInterface* findSubState(const char*) const override { return nullptr; }
    const double* findFloat(const char*) const override { return nullptr; }

private:
    DataRef dataRef_;
    MultiDataRef multiDataRef_;
};

}  // namespace KIVO
