#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "quon/attribute_registration.h"
#include "quon/box_lifecycle.h"
#include "quon/doc_update.h"
#include "quon/message_methods.h"

namespace lumo::quon {

/// The class's name from a host name, which may be the path of a source file: "src/foo_tilde.cpp" is "foo~".
std::string host_class_name(std::string_view host_name);

/// [main] Whether the class asks not to be registered in the host that runs.
bool is_unwanted_in_this_host(const object_base& instance);

/// [main] Lets the class add to its host class through its message "velmclass_setup", registers that and
/// makes it `this_class`. Throws when the host refuses it.
void finish_registration(velm::velmclass* host_class, object_base& instance);

/// [main] Derives a host class from what the instance declares, and brings its reference page up to date.
template <class T>
velm::velmclass* wrap_as_velm_external_common(T& instance, const char* code_name, const char* host_name,
                                              void* /*resources*/) {
    const std::string name = host_class_name(host_name);
    velm::velmclass* host_class =
        velm::class_new(name.c_str(), velm::to_method(wrapper_new<T>), velm::to_method(wrapper_free<T>),
                        sizeof(quonwrap<T>), nullptr, velm::takes_list);
    add_message_methods(host_class, instance);
    register_attributes(host_class, instance);
    doc_update(instance, name, code_name);
    return host_class;
}

template <class T>
std::unique_ptr<T> make_throw_away_instance() {
    if constexpr (std::is_constructible_v<T, const atoms&>) {
        return std::make_unique<T>(atoms{});
    } else {
        return std::make_unique<T>();
    }
}

/// [main] Registers `T` as the plug-in's class; once that has succeeded, a further call does nothing.
/// It reads the declarations from `instance`, which stays the caller's, or from a throw-away one.
/// A failure is reported on the console, since no exception may reach the host.
template <class T>
void wrap_as_velm_external(const char* code_name, const char* host_name, void* resources,
                           T* instance = nullptr) noexcept try {
    if (this_class) return;
    const std::unique_ptr<T> throw_away = instance ? nullptr : make_throw_away_instance<T>();
    T& model = instance ? *instance : *throw_away;
    if (is_unwanted_in_this_host(model)) return;

    velm::velmclass* host_class = wrap_as_velm_external_common(model, code_name, host_name, resources);
    if constexpr (processes_signals<T>) {
        velm::class_addmethod(host_class, velm::to_method(quon_dsp64<T>), "dsp64", velm::takes_direct_call);
        velm::class_dspinit(host_class);
    }
    finish_registration(host_class, model);
} catch (const std::exception& failure) {
    post_error(nullptr, failure.what());
} catch (...) {
    post_error(nullptr, "an unknown exception kept the class from being registered");
}

}  // namespace lumo::quon
