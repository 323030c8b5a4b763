#pragma once

#include <cstddef>
#include <limits>

namespace lumo::quon {

/// Outlets and box arguments reach the host with a 16-bit count. A longer list is refused, never cut.
constexpr std::size_t most_atoms_in_short_count = std::numeric_limits<short>::max();
constexpr const char* too_many_atoms_text = "a list of more than 32767 atoms is too long for the host";

}  // namespace lumo::quon
