#pragma once

#include <exception>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "quon/error.h"
#include "quon/quonwrap.h"
#include "quon/registration_state.h"
#include "quon/short_count.h"
#include "quon/vector_operator.h"

namespace lumo::quon {

template <class T>
constexpr bool processes_signals = std::is_base_of_v<vector_operator_base, T>;

template <class T>
void create_ports(quonwrap<T>& block) {
    object_base& instance = block.instance();
    if constexpr (processes_signals<T>) {
        velm::z_dsp_setup(block.header.signals(), std::ssize(instance.inlets()));
        block.header.signals()->options |= velm::signal_not_in_place;
    } else {
        instance.create_inlets();
    }
    instance.create_outlets();
}

/// [main] The host's constructor of a box. The class gets the atoms before the first "@name"; its message
/// "setup" runs once the ports exist; the host applies the attribute arguments last.
///
/// A standard exception on the way is reported on the console, frees what was built and gives null.
template <class T>
void* wrapper_new(velm::symbol* name, long count, const velm::atom* array) try {
    if (count > static_cast<long>(most_atoms_in_short_count)) throw std::length_error(too_many_atoms_text);
    const auto short_count = static_cast<short>(count);
    const atoms leading = atoms::from_host(velm::attr_args_offset(short_count, array), array);

    object_handle<quonwrap<T>> block(static_cast<quonwrap<T>*>(velm::object_alloc(this_class)));
    if (!block) throw std::bad_alloc();
    block->construct(leading);
    object_base& instance = block->instance();
    instance.mark_initialised(name);
    create_ports(*block);
    instance.try_call("setup");

    // As its own client, the box hears what the host says about its attributes.
    velm::object_attach_byptr_register(block.get(), block.get(), k_sym_box);
    velm::attr_args_process(block.get(), short_count, array);
    return block.release();
} catch (const std::exception& failure) {
    post_error(nullptr, failure.what());
    return nullptr;
}

/// [main] The host's destructor of a box, also of one whose creation failed. The host frees the block.
template <class T>
void wrapper_free(quonwrap<T>* block) {
    if constexpr (processes_signals<T>) velm::z_dsp_free(block->header.signals());
    block->destroy();
}

}  // namespace lumo::quon
