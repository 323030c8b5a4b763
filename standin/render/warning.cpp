/*
 * Prints a message on standard error behind the program's name.
 */
#include "warning.h"

#include <iostream>

namespace render {

void warn(const std::string& text) {
    std::cerr << "velm-render: warning: " << text << '\n';
}

}  // namespace render
