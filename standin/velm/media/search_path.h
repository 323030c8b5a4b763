#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "kernel/values.h"

namespace standin {

/// [main] Adds a folder, with those below it, behind the others.
void addToSearchPath(const std::filesystem::path& folder);
void clearSearchPath();

/// [main] The first file or folder of that name and of one of the types; of any type when none is given.
std::optional<std::filesystem::path> findInSearchPath(const std::filesystem::path& name,
                                                      std::span<const velm::file_type> types = {});

}  // namespace standin
