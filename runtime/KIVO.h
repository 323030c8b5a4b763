#pragma once

// KIVO, the runtime that plays a patcher. This header gives patchers and hosts all that they need.
//
// A patcher implements `PatcherInterface` and defines `GetPatcherFactoryFunction`; a host makes a
// `CoreObject`. Start reading at those two.
//
// Operations that cross threads say where they may run:
//   [audio]  on the thread that runs the engine: the audio thread, or another while no block can run
//   [main]   on a thread that may allocate and wait
//   [any]    on any thread, at any time

#include "data/data_buffer.h"
#include "data/data_ref.h"
#include "data/data_view.h"
#include "engine/core_object.h"
#include "events/event_variant.h"
#include "interfaces/null_patcher.h"
#include "interfaces/patcher_interface.h"
#include "json/data_ref_list.h"
#include "json/json_preset.h"
#include "json/preset_list.h"
#include "state/patcher_state.h"
#include "state/patcher_state_dummy.h"
#include "support/approximate_math.h"
#include "support/listbase.h"
#include "support/logger.h"
#include "support/platform_stdlib.h"
#include "support/scope_exit.h"
#include "support/tag_hash.h"
#include "support/truncate.h"
#include "support/xoshiro.h"
