#pragma once

#include <atomic>
#include <functional>

#include "quon/host_handle.h"
#include "quon/object_base.h"
#include "quon/threadsafe.h"
#include "quon/waiting_list.h"

namespace lumo::quon {

/// Brings an attribute's new value to the thread on which it may take effect.
class attribute_threadsafe_helper {
public:
    attribute_threadsafe_helper(const object_base& owner, threadsafe thread_rule,
                                std::function<void(const atoms&)> apply);
    ~attribute_threadsafe_helper();

    /// [any] Applies the list now, in place of one that still waits, or leaves it for the main thread in
    /// that one's place. Leaving it allocates, but takes no lock.
    void set(const atoms& list);

private:
    bool may_apply_here() const;
    void attribute_threadsafe_helper_do_set(const atoms& list) const { apply_(list); }
    static velm::callback attribute_threadsafe_helper_qfn;  ///< [main]

    const object_base& owner_;
    threadsafe thread_rule_;
    std::function<void(const atoms&)> apply_;
    std::atomic<waiting_list*> pending_{nullptr};  ///< Belongs to whichever thread exchanges it out.
    qelem_handle qelem_;                           ///< Null when every thread may apply.
};

}  // namespace lumo::quon
