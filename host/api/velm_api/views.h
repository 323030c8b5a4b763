#pragma once

#include "velm_api/records.h"

namespace lumo::velm {

struct point {
    double x, y;
};

struct rectangle {
    double x, y, width, height;
};

/// What the touch methods of a user-interface class receive behind the patcher view.
struct touch_event {
    std::int32_t kind;
    std::int64_t index;
    point position;
    long modifiers;
    double details[5];  ///< Pressure, orientation, rotation and the two tilts.
};

/// [main] The graphics context of a patcher view. It stays the view's. Null without a view.
VELM_API object* patcherview_get_jgraphics(object* view);

/// [main] Where a box lies in a view. Fails, and gives zeros, without a view.
VELM_API status jbox_get_rect_for_view(void* box, object* view, rectangle* result);

}  // namespace lumo::velm
