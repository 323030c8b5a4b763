/*
 * Checks a file's name before a library opens it.
 */
#include "input_file.h"

#include <filesystem>
#include <stdexcept>

namespace render {

void requireInputFile(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // With an error code this overload doesn't throw; failures such as denied access pass through
    // to the reading library.
    const fs::file_status status = fs::status(name, ignored);
    if (status.type() == fs::file_type::not_found) throw std::runtime_error(name + ": no such file");
    if (fs::is_directory(status)) throw std::runtime_error(name + ": it is a folder, not a sound file");
}

}  // namespace render
