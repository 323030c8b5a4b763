#pragma once

#include <string>
#include <vector>

namespace lumo::quon {

/// Text for the reference page. A word may be marked as an @attribute, a #message or an [object].
using description = std::string;

/// What a class says of itself, for registration and for its reference page. See `object`.
struct class_info {
    bool reference_page_off;
    bool register_nobox;
    bool library_host_check;
    quon::description description;
    std::string author;
    std::vector<std::string> tags;     ///< As declared, untrimmed.
    std::vector<std::string> related;  ///< The names of other classes, untrimmed.
};

}  // namespace lumo::quon
