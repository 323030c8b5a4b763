#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quon/atoms.h"
#include "quon/box_header.h"
#include "quon/class_info.h"
#include "quon/host_handle.h"

namespace lumo::quon {

class argument;
class attribute_base;
class inlet_base;
class message_base;
class outlet_base;

/// The framework's part of every instance. Classes derive from it through `object`.
///
/// Ports, arguments, messages and attributes enter themselves here as they are constructed, and stay their
/// class's to own. The lists and maps are filled during construction and only read afterwards, so they need
/// no lock. The maps' keys are the texts of symbols, which makes a look-up free of allocation.
class object_base {
public:
    template <class Member>
    using map = std::unordered_map<std::string_view, Member*>;

    /// [main] While one exists, the next object constructed on this thread is that of the box. So an object
    /// has its host object from the first line of its constructor.
    class construction_scope {
    public:
        explicit construction_scope(box_header& box);
        ~construction_scope();
        construction_scope(const construction_scope&) = delete;
        construction_scope& operator=(const construction_scope&) = delete;
    };

    object_base(const object_base&) = delete;
    object_base& operator=(const object_base&) = delete;
    virtual ~object_base();

    virtual bool is_skein_class() const = 0;
    virtual bool is_ui_class() const = 0;
    virtual bool has_mousedragdelta() const = 0;
    virtual bool is_focusable() const = 0;
    virtual bool is_assumed_threadsafe() const = 0;
    /// The class's tags, trimmed.
    virtual std::vector<std::string> tags() const = 0;
    /// Only for a fully constructed instance.
    virtual class_info info() const = 0;

    /// [any] The box as the host knows it; null in an instance that was built outside a box.
    velm::object* host_object() const {
        return validity_marker_ == marker_of_a_box ? box_->host_object() : nullptr;
    }
    /// [any] True once the constructor of a box's class has returned.
    bool initialised() const { return initialised_; }
    /// The name with which the host made the box.
    symbol class_name() const { return class_name_; }
    /// The host's dictionary of the box, or an empty one of the object's own.
    velm::dictionary* box_dictionary() const { return box_dictionary_; }

    const std::vector<inlet_base*>& inlets() const { return inlets_; }
    const std::vector<outlet_base*>& outlets() const { return outlets_; }
    const std::vector<argument*>& arguments() const { return arguments_; }
    const map<message_base>& messages() const { return messages_; }
    const map<attribute_base>& attributes() const { return attributes_; }

    /// [any] Each gives null for an unknown name.
    message_base* find_message(std::string_view name) const;
    attribute_base* find_attribute(std::string_view name) const;

    /// [any] Calls the message of that name by its thread rule. Gives an empty list when there is none.
    atoms try_call(std::string_view name, const atoms& list = {});

    /// Hands each atom to the argument declared at its position, as far as there are both.
    void process_arguments(const atoms& list);

    /// [main] Each makes the host's ports from right to left, as the host expects. A box that processes
    /// signals gets its inlets from the host instead.
    void create_inlets();
    void create_outlets();

    /// [main] Called by `wrapper_new` when the class's constructor has returned.
    void mark_initialised(symbol class_name);

    /// [main] Called by the members' constructors. A later member takes the place of an earlier namesake.
    void enter(inlet_base& member) { inlets_.push_back(&member); }
    void enter(outlet_base& member) { outlets_.push_back(&member); }
    void enter(argument& member) { arguments_.push_back(&member); }
    void enter(symbol name, message_base& member) { messages_[name.c_str()] = &member; }
    void enter(symbol name, attribute_base& member) { attributes_[name.c_str()] = &member; }

protected:
    object_base();

private:
    static constexpr std::uint64_t marker_of_a_box = 0x71756f6e20626f78;  // "quon box"

    box_header* box_;
    std::uint64_t validity_marker_;
    std::atomic<bool> initialised_{false};
    std::vector<inlet_base*> inlets_;
    std::vector<outlet_base*> outlets_;
    std::vector<argument*> arguments_;
    map<message_base> messages_;
    map<attribute_base> attributes_;
    velm::dictionary* box_dictionary_;
    object_handle<velm::dictionary> own_dictionary_;  ///< Null when the box dictionary is the host's.
    symbol class_name_;
};

}  // namespace lumo::quon
