#pragma once

#include "velm_api/records.h"

namespace lumo::velm {

/// The header with which a box that processes signals begins.
struct signal_object {
    object header;
    long signal_inlets;
    std::int16_t options;
};

/// Option: input and output vectors never share memory.
constexpr std::int16_t signal_not_in_place = 1;

/// [audio] Called once a block, with denormals flushed to zero. It leaves the inputs as they are.
using perform_routine = void(void* target, object* chain, double** inputs, long input_count, double** outputs,
                             long output_count, long frames, long flags, void* user);

/// The direct method "dsp64", called whenever the host builds its signal chain. `connections` has a count
/// for each signal inlet, then for each signal outlet. The box's own perform routine is not running.
/// Once audio has started, and once it has stopped, the host calls the direct method "dspstate"(long on).
using dsp64_method = void(void* target, object* chain, short* connections, double sample_rate,
                          long max_vector_size, long flags);

/// The chain's method "dsp_add64", which puts a box's perform routine into the chain. Only inside "dsp64".
using dsp_add64_method = void(void* chain, void* target, perform_routine* routine, long flags, void* user);

/// [main] Prepares a class, whose instances begin with a `signal_object`, for signals.
VELM_API void class_dspinit(velmclass* type);

/// [main] Gives a new box its signal inlets.
VELM_API void z_dsp_setup(signal_object* target, long signal_inlets);

/// [main] Takes a box out of the chain, and returns only when its perform routine has left.
/// Does nothing for a box that was never set up.
VELM_API void z_dsp_free(signal_object* target);

/// [real-time] The host's sample rate in Hz.
VELM_API float sys_getsr();
/// [real-time] The host's block size. The vector size of "dsp64" may be larger or smaller.
VELM_API int sys_getblksize();
/// [real-time] Nonzero while audio is on for the box.
VELM_API long sys_getdspobjdspstate(void* owner);

}  // namespace lumo::velm
