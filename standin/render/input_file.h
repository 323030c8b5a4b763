#pragma once

#include <string>

namespace render {

/// Refuses, in the tool's own words, a file to read that is missing or is a folder; whatever else is wrong
/// with it, the library that reads it says. The error's text begins with the name.
void requireInputFile(const std::string& name);

}  // namespace render
