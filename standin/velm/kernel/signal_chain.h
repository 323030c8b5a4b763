#pragma once

#include <functional>
#include <span>
#include <vector>

#include "kernel/values.h"

namespace standin {

struct AudioSettings {
    double sampleRate = 48000;  ///< What `sys_getsr` answers; 0 while the host has made no rate.
    long blockSize = 64;        ///< What `sys_getblksize` answers; 0 while the host has made no size.
    long vectorSize = 0;        ///< The longest block that "dsp64" announces; 0 for the block size.
    /// [audio] The length of each block that the host plays by itself; without it, the vector size.
    std::function<long()> blockLength = {};
};

/// One box's vectors in one block.
struct Signals {
    std::span<double* const> inputs;
    std::span<double* const> outputs;
    long frames;
};

/// [audio] Called right before and right after a box's perform routine, to feed it and to listen to it.
struct BlockHooks {
    std::function<void(const Signals&)> before = {};
    std::function<void(const Signals&)> after = {};
};

/// A box's place in the signal chain, from `z_dsp_setup` to `z_dsp_free`.
struct SignalSlot {
    /// One side's vectors: the host's own, unless a caller has connected others.
    struct Vectors {
        std::vector<std::vector<double>> own;
        std::vector<double*> pointers;
        bool connected = false;
    };

    velm::signal_object* box = nullptr;
    velm::perform_routine* routine = nullptr;
    long flags = 0;
    void* user = nullptr;
    Vectors inputs;
    Vectors outputs;
    long capacity = 0;  ///< Frames in each of the host's own vectors.
    BlockHooks hooks;
};

namespace chain {

/// [main] Sets the rate and the sizes, while audio is off.
void configure(const AudioSettings& settings);

/// [main] Calls "dsp64" and then "dspstate" of every box. Audio must be off.
void start();
/// [main] Returns when the last block has ended and every box has heard "dspstate".
void stop();

/// [main] Completes the slot of a box that has its outlets; it joins in at once when audio is on.
/// Null for a box without signals.
SignalSlot* admit(void* box, BlockHooks hooks);

/// [audio] Plays one block of every box, as long as `frames` or, for 0, as the settings say.
/// Gives its length in milliseconds, or 0 when audio is off.
double play(long frames);

/// [any]
bool isOn();

/// [any] Returns when a block that another thread plays now has ended.
void awaitBlockEnd();

}  // namespace chain
}  // namespace standin
