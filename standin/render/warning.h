#pragma once

#include <string>

namespace render {

/// A line on the standard error for what the render does other than the user may think; the render goes on.
void warn(const std::string& text);

}  // namespace render
