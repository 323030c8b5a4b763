/*
 * Turns a host name into a class name, lets a class decline registration, and completes a host
 * class that the header's templates have built. The class's own setup message runs before the host
 * registers the class, and the registration state is set only once the host has accepted it.
 */
#include "quon/class_registration.h"

#include <stdexcept>

#include "quon/box_methods.h"

namespace lumo::quon {

std::string host_class_name(std::string_view host_name) {
    constexpr auto npos = std::string_view::npos;
    auto separator = host_name.rfind('/');
    // A backslash counts only when there is no forward slash, so "a/b\c.cpp" gives "b\c".
    if (separator == npos) separator = host_name.rfind('\\');
    const std::string_view file = separator == npos ? host_name : host_name.substr(separator + 1);

    if (const auto tilde = file.find("_tilde.cpp"); tilde != npos) {
        return std::string(file.substr(0, tilde)) + '~';
    }
    return std::string(file.ends_with(".cpp") ? file.substr(0, file.rfind('.')) : file);
}

bool is_unwanted_in_this_host(const object_base& instance) {
    return instance.info().library_host_check &&
           velm::object_attr_getlong(k_sym_velm.bound(), symbol("islib"));
}

void finish_registration(velm::velmclass* host_class, object_base& instance) {
    instance.try_call("velmclass_setup", {host_class});
    add_assist_method(host_class);

    const symbol name_space = instance.info().register_nobox ? k_sym_nobox : k_sym_box;
    if (velm::class_register(name_space, host_class) != velm::status_ok) {
        throw std::runtime_error("the host refused to register the class; its name may be taken");
    }
    // From here on `error` throws, and a further `wrap_as_velm_external` returns at once.
    this_class = host_class;
    this_class_dummy_constructed = true;
}

}  // namespace lumo::quon
