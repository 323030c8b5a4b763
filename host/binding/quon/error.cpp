/*
 * Routes error text to an exception, standard error or the host's console.
 */
#include "quon/error.h"

#include <iostream>
#include <stdexcept>

#include "quon/registration_state.h"
#include "velm_api.h"

namespace lumo::quon {

void error(const std::string& text) {
    if (this_class_dummy_constructed) throw std::runtime_error(text);
    std::cerr << text << std::endl;
}

void post_error(const void* owner, const char* text) {
    // Passed as an argument, so percent signs in the text print unchanged.
    velm::object_error(owner, "%s", text);
}

}  // namespace lumo::quon
