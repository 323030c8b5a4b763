#pragma once

#include <functional>

#include "data/external_data_ref.h"

namespace KIVO {

/// The host side's chance to bind its memory to the external references around each run of the engine.
/// Both calls come on the thread that runs it, always as a pair, and only if there are such references.
class ExternalDataHandler {
public:
    /// Makes the reference at a position of the array borrow memory. Memory of another sample width than
    /// the reference's empties it instead.
    using UpdateFunction =
        std::function<void(DataRefIndex position, char* data, size_t bytes, DataType type)>;
    /// Empties the reference at a position of the array.
    using ReleaseFunction = std::function<void(DataRefIndex position)>;

    virtual ~ExternalDataHandler() = default;

    /// [audio] Before any event is dispatched. The two functions act at once and allocate nothing.
    virtual void processBeginCallback(DataRefIndex count, const ExternalDataRef* const* refs,
                                      const UpdateFunction& update, const ReleaseFunction& release) = 0;

    /// [audio] Afterwards, also when something threw. The touched flags are cleared when it returns.
    virtual void processEndCallback(DataRefIndex count, const ExternalDataRef* const* refs) = 0;
};

}  // namespace KIVO
