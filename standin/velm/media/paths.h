#pragma once

#include <filesystem>
#include <optional>

#include "kernel/values.h"

namespace standin {

/// [main] The id of a folder, given out on first use; 0 when it is missing or the ids have run out.
velm::path_id idOf(const std::filesystem::path& folder);

/// [main] The folder of an id.
std::optional<std::filesystem::path> folderOf(velm::path_id id);

/// Writes a text for a plug-in. One that does not fit fails: cut short, it would name another file.
velm::status writePathText(char* target, const std::string& text);

}  // namespace standin
