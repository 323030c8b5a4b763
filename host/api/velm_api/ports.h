#pragma once

#include "velm_api/records.h"

namespace lumo::velm {

struct outlet;

/// [main] Makes an outlet to the left of the box's others; `type` is "signal" or null. The box owns it.
VELM_API outlet* outlet_new(void* owner, const char* type);

/// [any] Each sends on the calling thread. A null outlet sends nothing. A list's selector is not read.
VELM_API void outlet_list(outlet* target, symbol* selector, short count, const atom* atoms);
VELM_API void outlet_anything(outlet* target, symbol* selector, short count, const atom* atoms);

/// [main] Makes the message inlet of that number. The box owns it. `data` is not used.
VELM_API void* proxy_new(void* owner, long inlet, void* data);

/// [real-time] The inlet through which the calling thread's current message reached the box; else 0.
VELM_API long proxy_getinlet(void* owner);

/// The direct method "assist", which writes a port's description into `text`.
using assist_method = void(void* target, void* box, long kind, long index, char* text);
constexpr long assist_inlet = 1;
constexpr long assist_outlet = 2;
constexpr long assist_text_size = 256;  ///< Bytes, the closing zero included.

}  // namespace lumo::velm
