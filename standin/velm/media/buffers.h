#pragma once

#include "kernel/values.h"
#include "media/sample_store.h"

namespace standin {

/// [real-time] The samples that a buffer shows.
SampleStore& storeOf(const velm::buffer* buffer);

/// [main] Whether a buffer of that name exists.
bool bufferExists(velm::symbol* name);

/// [main] Registers the host class "buffer~".
void registerBufferClass();

}  // namespace standin
