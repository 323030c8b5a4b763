/*
 * Ties an instance to its box and keeps the registry of its members. A `construction_scope` leaves
 * the box in a thread-local pointer, which the constructor takes and clears before the members
 * enter themselves. The ports can then be created from the filled lists, and `mark_initialised`
 * closes the sequence.
 */
#include "quon/object_base.h"

#include <algorithm>
#include <utility>

#include "quon/argument.h"
#include "quon/inlet.h"
#include "quon/message.h"
#include "quon/outlet.h"

namespace lumo::quon {
namespace {

/// Taken by the first object that is constructed, so that one nested in it is not mistaken for the box's.
thread_local box_header* box_under_construction = nullptr;

// The class name is checked before the cast, because the symbol may be bound to nothing or to
// another kind of object. Null makes the constructor create a dictionary of its own.
velm::dictionary* host_box_dictionary() {
    velm::object* bound = k_sym__pound_d.bound();
    if (!bound || !velm::object_classname_compare(bound, symbol("dictionary"))) return nullptr;
    return reinterpret_cast<velm::dictionary*>(bound);
}

template <class Member>
Member* find_in(const object_base::map<Member>& members, std::string_view name) {
    const auto found = members.find(name);
    return found == members.end() ? nullptr : found->second;
}

}  // namespace

object_base::construction_scope::construction_scope(box_header& box) {
    box_under_construction = &box;
}

// Clears a box that no object took, for example after an exception, so that a later object on this
// thread cannot pick it up.
object_base::construction_scope::~construction_scope() {
    box_under_construction = nullptr;
}

object_base::object_base()
    : box_(std::exchange(box_under_construction, nullptr)),
      validity_marker_(box_ ? marker_of_a_box : 0),
      box_dictionary_(host_box_dictionary()) {
    if (!box_dictionary_) {
        own_dictionary_.reset(velm::dictionary_new());
        box_dictionary_ = own_dictionary_.get();
    }
    if (box_) box_->set_owner(this);
}

// Also runs when a derived constructor throws, so the box is not left pointing at a dead owner.
object_base::~object_base() {
    if (box_) box_->set_owner(nullptr);
}

message_base* object_base::find_message(std::string_view name) const {
    return find_in(messages_, name);
}

attribute_base* object_base::find_attribute(std::string_view name) const {
    return find_in(attributes_, name);
}

atoms object_base::try_call(std::string_view name, const atoms& list) {
    message_base* found = find_message(name);
    return found ? (*found)(list, no_inlet) : atoms{};
}

void object_base::process_arguments(const atoms& list) {
    // With three atoms and two arguments the third atom is ignored; with one atom the second
    // argument's `take` is not called.
    for (std::size_t i = 0; i < std::min(list.size(), arguments_.size()); ++i) arguments_[i]->take(list[i]);
}

void object_base::create_inlets() {
    // The leftmost inlet is the box's own and needs no proxy.
    for (long number = std::ssize(inlets_) - 1; number > 0; --number) inlets_[number]->create_proxy(number);
}

void object_base::create_outlets() {
    std::for_each(outlets_.rbegin(), outlets_.rend(), [](outlet_base* member) { member->create(); });
}

// The name is stored before the atomic flag, so a thread that sees `initialised()` true can read
// it.
void object_base::mark_initialised(symbol class_name) {
    class_name_ = class_name;
    initialised_ = true;
}

}  // namespace lumo::quon
