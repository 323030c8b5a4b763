#pragma once

#include <string>
#include <vector>

#include "output_file.h"
#include "standin.h"

namespace render {

/// Warns of each key that the voice does not read, of the ids of `parameters`, which are in order. The voice
/// leaves such a key be, so that stored presets load as before. An error's text begins with the file's name.
standin::Dictionary readPreset(const std::string& name, const std::vector<std::string>& parameters);

/// Writes JSON that reads back to the same numbers.
void writePreset(OutputFile& file, const standin::Dictionary& preset);

}  // namespace render
