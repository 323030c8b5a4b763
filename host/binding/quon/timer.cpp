/*
 * Runs a stored function from a host clock, either directly in the clock's tick or, when a qelem
 * was made, later on the main thread. The host callbacks receive the record, not the timer, and
 * reach the function through the record's back pointer. So the constructor fills that pointer
 * before it makes the clock or the qelem.
 */
#include "quon/timer.h"

#include <new>

namespace lumo::quon {
namespace {

velm::velmclass* s_timer_impl_class = nullptr;

}  // namespace

velm::velmclass* timer_base::host_class() {
    // Every plug-in of this framework shares the class that the first one registered, so its size is fixed.
    static_assert(sizeof(host_record) == 40);
    constexpr const char* name = "quon_timer_impl";

    if (!s_timer_impl_class) s_timer_impl_class = velm::class_findbyname(k_sym_nobox, symbol(name));
    if (!s_timer_impl_class) {
        s_timer_impl_class =
            velm::class_new(name, nullptr, nullptr, sizeof(host_record), nullptr, velm::takes_nothing);
        velm::class_register(k_sym_nobox, s_timer_impl_class);
    }
    return s_timer_impl_class;
}

timer_base::timer_base(object_base& owner, timer_options options, handler function)
    : function_(std::move(function)), record_(static_cast<host_record*>(velm::object_alloc(host_class()))) {
    if (!record_) throw std::bad_alloc();
    record_->timer = this;
    // The clock finds its scheduler through the record, so the owner's scheduler is stored there
    // before the clock is made.
    velm::object_obex_storeflags(record_.get(), symbol("#S"), velm::scheduler_fromobject(owner.host_object()),
                                 velm::store_reference);
    clock_.reset(velm::clock_new(record_.get(), timer_tick_callback));
    if (options == timer_options::on_main) qelem_.reset(velm::qelem_new(record_.get(), timer_qfn_callback));
}

void timer_base::timer_tick_callback(void* record) {
    const timer_base& self = *static_cast<host_record*>(record)->timer;
    // The qelem exists only under `on_main`, so its presence alone decides which thread runs the
    // function.
    if (self.qelem_) return velm::qelem_set(self.qelem_.get());
    self.function_({}, no_inlet);
}

void timer_base::timer_qfn_callback(void* record) {
    static_cast<host_record*>(record)->timer->function_({}, no_inlet);
}

}  // namespace lumo::quon
