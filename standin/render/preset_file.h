#pragma once

#include <string>

#include "output_file.h"
#include "standin.h"

namespace render {

/// An error's text begins with the file's name.
standin::Dictionary readPreset(const std::string& name);

/// Writes JSON that reads back to the same numbers.
void writePreset(OutputFile& file, const standin::Dictionary& preset);

}  // namespace render
