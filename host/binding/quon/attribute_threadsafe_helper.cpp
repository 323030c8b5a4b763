#include "quon/attribute_threadsafe_helper.h"

#include <memory>
#include <utility>

namespace lumo::quon {

attribute_threadsafe_helper::attribute_threadsafe_helper(const object_base& owner, threadsafe thread_rule,
                                                         std::function<void(const atoms&)> apply)
    : owner_(owner), thread_rule_(thread_rule), apply_(std::move(apply)) {
    if (thread_rule != threadsafe::any_thread) {
        qelem_.reset(velm::qelem_new(this, attribute_threadsafe_helper_qfn));
    }
}

attribute_threadsafe_helper::~attribute_threadsafe_helper() {
    qelem_.reset();
    delete pending_.load();
}

void attribute_threadsafe_helper::set(const atoms& list) {
    if (may_apply_here()) {
        // A list that still waits is older than this one, and must not overwrite it when the queue runs.
        if (qelem_) delete pending_.exchange(nullptr);
        return attribute_threadsafe_helper_do_set(list);
    }
    delete pending_.exchange(new waiting_list(waiting_list::keeping_dictionaries(list)));
    velm::qelem_set(qelem_.get());
}

bool attribute_threadsafe_helper::may_apply_here() const {
    if (thread_rule_ == threadsafe::any_thread || owner_.is_skein_class()) return true;
    if (thread_rule_ == threadsafe::as_owner && owner_.is_assumed_threadsafe()) return true;
    return velm::systhread_ismainthread();
}

void attribute_threadsafe_helper::attribute_threadsafe_helper_qfn(void* helper) {
    auto& self = *static_cast<attribute_threadsafe_helper*>(helper);
    // Null when the previous run has already taken the list that asked for this one.
    const std::unique_ptr<waiting_list> pending(self.pending_.exchange(nullptr));
    if (pending) self.attribute_threadsafe_helper_do_set(pending->list);
}

}  // namespace lumo::quon
