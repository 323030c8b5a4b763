#pragma once

/// Our own small Velm, for programs and tests. Link the CMake target `velm_standin`, which also offers the
/// host's C functions to the plug-ins that the program loads.
///
///     standin::Host host;
///     host.loadPlugin(package, "quib_mono_24~");
///     standin::Box box = host.makeBox("quib_mono_24~");
///     box.set("Amp/pLevel", {-6.0});
///     host.startAudio();
///     host.processBlock(64);
///     double first = box.output(0)[0];
///
/// Whatever fails throws `std::runtime_error`, unless it returns a `bool`.
/// "driver/dictionary_json.h" adds conversions between dictionaries and JSON.

#include "driver/box.h"
#include "driver/host.h"
#include "driver/inspection.h"
#include "driver/preset_buffer.h"
#include "driver/sample_buffer.h"
#include "kernel/dictionaries.h"
#include "kernel/scheduling.h"
#include "kernel/views.h"
