#pragma once

#include <string>

#include "velm_api.h"

namespace lumo::quon {

/// [main] The result of looking a file or folder up through the host. Failures go to `quon::error`.
class path {
public:
    enum class filetype { any = 0, folder = 1, external = 2, patcher = 3, audio = 4 };

    /// Looks in the host's search path, unless the name is absolute. Only a folder can be created.
    explicit path(const std::string& name, filetype kind = filetype::any, bool create = false);

    bool found() const { return pathId != 0; }

    /// When it was last changed; 0 when the host cannot tell.
    velm::file_date date_modified() const;

    /// The absolute system path; empty when nothing was found.
    std::string absolute() const;

    velm::path_id pathId = 0;  ///< The folder that holds the file, or the folder itself.
    std::string fileName;      ///< Empty for a folder that was created.
    velm::file_type fileType = 0;
    bool isFolder = false;

private:
    bool locate(filetype kind);
    void create_folder();
};

}  // namespace lumo::quon
