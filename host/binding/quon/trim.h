#pragma once

#include <string>
#include <string_view>

namespace lumo::quon {

/// The text without the blanks at its ends.
inline std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace lumo::quon
