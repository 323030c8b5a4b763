#pragma once

#include "KIVO.h"
#include "kivo_bufferref.h"

namespace KIVO {

/// [audio] Locks the host buffer for one run of the engine, and makes the data reference agree with it.
///
/// Samples are never copied. A reference that borrows its memory follows the host buffer's address, size,
/// channels and rate. One that owns its memory lends it to the buffer, which takes it later on the main
/// thread. The loan ends, and the memory is freed, once the buffer has shown it and shows other memory, or
/// once no buffer of its name is left. Only that is seen here, so a patcher must not move the memory of an
/// external reference that it owns once blocks have begun.
KIVO_EXPORT void DataRefBindVelmBuffer(DataRefIndex index, const ExternalDataRef* ref,
                                       _kivo_bufferref* bufferRef,
                                       const ExternalDataHandler::UpdateFunction& update,
                                       const ExternalDataHandler::ReleaseFunction& release);

/// [audio] Unlocks the buffer, and marks it as modified when the patcher wrote into it.
KIVO_EXPORT void DataRefUnbindVelmBuffer(const ExternalDataRef* ref, _kivo_bufferref* bufferRef);

}  // namespace KIVO
