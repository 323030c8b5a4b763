#pragma once

/// KIVO, the runtime that plays a patcher. This is the one header that patchers and hosts include.

#include "data/data_ref.h"
#include "data/data_view.h"
#include "events/event_variant.h"
#include "interfaces/null_patcher.h"
#include "interfaces/patcher_interface.h"
#include "state/patcher_state.h"
#include "state/patcher_state_dummy.h"
#include "support/approximate_math.h"
#include "support/listbase.h"
#include "support/logger.h"
#include "support/platform_stdlib.h"
#include "support/tag_hash.h"
#include "support/truncate.h"
#include "support/xoshiro.h"
