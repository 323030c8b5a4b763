#pragma once

#include <memory>

#include "interfaces/engine_interface.h"
#include "interfaces/event_target.h"
#include "interfaces/process_interface.h"

namespace KIVO {

class DataRef;
class PatcherStateInterface;
class PlatformInterface;

/// Describes a message that a patcher declares.
struct MessageInfo {
    const char* tag = "";
};

inline constexpr MessageInfo NullMessageInfo{};

/// What the engine needs of a patcher; a top-level patcher and its modules implement it alike.
///
/// The engine never calls two operations at once, except that other threads may ask what does not
/// change: counts, names, ids, info records, tags, the two conversions and `constrainParameterValue`.
class PatcherInterface : public ProcessInterface,
                         public PatcherEventTarget,
                         public EngineLink,
                         public ProbingInterface {
public:
    /// Deletes the patcher.
    virtual void destroy() = 0;
    virtual void dump() {}

    /// Writes what a successor should take over through its `initialize`.
    virtual void getState(PatcherStateInterface& state) = 0;
    using ProcessInterface::initialize;
    virtual void initialize(PatcherStateInterface& /*state*/) { initialize(); }

    virtual void getPreset(PatcherStateInterface& /*preset*/) {}
    virtual void setPreset(Milliseconds /*time*/, PatcherStateInterface& /*preset*/) {}

    virtual DataRefIndex getNumDataRefs() const = 0;
    /// Null for an index out of range.
    virtual DataRef* getDataRef(DataRefIndex index) = 0;

    virtual size_t getNumSignalInParameters() const = 0;
    virtual size_t getNumSignalOutParameters() const = 0;

    /// The name whose hash the tag is.
    virtual const char* resolveTag(Tag tag) const = 0;
    virtual size_t getNumMessages() const { return 0; }
    virtual const MessageInfo& getMessageInfo(size_t /*index*/) const { return NullMessageInfo; }

    virtual size_t getMaxBlockSize() const = 0;
    virtual double getSampleRate() const = 0;
    /// Whether only blocks of exactly the maximum size can be processed.
    virtual bool hasFixedVectorSize() const = 0;

    /// Reports a parameter's value to the engine.
    virtual void sendParameter(ParameterIndex /*index*/, bool /*ignoreValue*/) {}

    virtual double getPolyParameterValue(PatcherInterface* const* /*voices*/, ParameterIndex index) const {
        return getParameterValue(index);
    }
    virtual void setPolyParameterValue(PatcherInterface* const* /*voices*/, ParameterIndex index,
                                       double value, Milliseconds time) {
        setParameterValue(index, value, time);
    }
};

/// The base of every concrete patcher.
class PatcherInterfaceImpl : public PatcherInterface {
public:
    void destroy() override { delete this; }
};

/// Ends a patcher through `destroy`. It converts from the standard deleter, so that the result of
/// `std::make_unique` can be handed over as it is.
struct PatcherDeleter {
    PatcherDeleter() = default;
    template <typename Patcher>
    PatcherDeleter(std::default_delete<Patcher> /*standard*/) {}

    void operator()(PatcherInterface* patcher) const { patcher->destroy(); }
};

using PatcherPtr = std::unique_ptr<PatcherInterface, PatcherDeleter>;

/// Makes a new patcher, which the caller owns.
using PatcherFactory = PatcherInterface* (*)();

}  // namespace KIVO

/// The runtime's only knowledge of the patcher that it is linked with, which defines this function.
/// Makes the platform current and gives the patcher's factory, or null when there is no patcher.
extern "C" KIVO_EXPORT KIVO::PatcherFactory GetPatcherFactoryFunction(KIVO::PlatformInterface* platform);
