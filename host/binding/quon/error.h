#pragma once

#include <string>

namespace lumo::quon {

/// [main] Until the class is registered, writes the text to standard error and returns, so that a small fault
/// does not cost the user the whole class. From then on it throws `std::runtime_error`, which makes the
/// creation of a box fail with the text on the console.
void error(const std::string& text);

/// [any] Writes one error line to the host's console. The owner may be null.
void post_error(const void* owner, const char* text);

}  // namespace lumo::quon
