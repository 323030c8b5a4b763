#pragma once

#include <array>
#include <cstdint>

#include "velm_api.h"

namespace lumo::quon {

/// What the first atom of a mouse or touch message points to. It lasts until the message returns.
struct ui_event {
    static constexpr std::int32_t mouse = 1;

    velm::object* target;
    velm::object* box;
    velm::object* view;
    velm::object* graphics;
    velm::rectangle bounds;  ///< Of the box, in the view.
    std::int32_t index;      ///< Which finger; 0 for the mouse.
    velm::point position;
    std::int32_t modifiers;
    std::int32_t kind;              ///< `mouse`, or the host's kind of touch.
    std::array<double, 5> details;  ///< Those of `velm::touch_event`; zeros for the mouse.
    std::array<std::int64_t, 2> reserved;
};

}  // namespace lumo::quon
