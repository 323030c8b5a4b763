#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "quon/attribute_properties.h"
#include "quon/attribute_threadsafe_helper.h"
#include "quon/object_base.h"

namespace lumo::quon {

/// A named property of a box that the host reads and writes; `attribute` gives it a type and a thread rule.
class attribute_base {
public:
    attribute_base(const attribute_base&) = delete;
    attribute_base& operator=(const attribute_base&) = delete;
    virtual ~attribute_base() = default;

    /// [any] Changes the value by the attribute's thread rule; a read-only one only with `override_readonly`.
    /// With `notify` the list goes by way of the host. An attribute named "value" also sends "modified",
    /// twice when the host has passed the list back.
    void set(const atoms& list, bool notify = true, bool override_readonly = false);
    attribute_base& operator=(const atoms& list);

    /// [any] The getter's result, or the stored value.
    atoms get() const { return getter_ ? getter_() : stored_atoms(); }
    explicit operator atoms() const { return get(); }

    symbol name() const { return properties_.name; }
    const attribute_properties& properties() const { return properties_; }

    /// The range as the host parses it: each choice in double quotes, or a list's two limits.
    virtual std::string range_string() const = 0;
    /// The default as the host writes it; empty, with a console error, when it cannot.
    std::string default_string() const;

    /// [main] Makes the host's attribute and adds it to the class.
    velm::status create(velm::velmclass* host_class, velm::attribute_getter* host_getter,
                        velm::attribute_setter* host_setter, bool for_skein) const;

protected:
    attribute_base(object_base& owner, attribute_properties properties, threadsafe thread_rule,
                   atoms default_value);

    void take(setter function) { setter_ = std::move(function); }
    void take(getter function) { getter_ = std::move(function); }
    void take(visibility option) { properties_.visibility = option; }
    void take(style option) { properties_.style = option; }
    void take(description option) { properties_.description = std::move(option); }
    void take(range option) { properties_.range.assign(option.values.begin(), option.values.end()); }
    void take(title option) { properties_.title = option.text; }
    void take(category option) { properties_.category = option.name; }
    void take(order option) { properties_.order = option.position; }
    void take(default_colour option) { properties_.colour = option.name; }
    void take(readonly) { properties_.readonly = true; }

    /// The last step of construction, which runs the setter for the first time.
    void set_default() { set(atoms(default_.begin(), default_.end()), false, true); }

    /// The list is never empty.
    virtual void store(const atoms& list) = 0;
    virtual atoms stored_atoms() const = 0;
    /// Whether the list would only repeat the stored value, in an attribute that leaves such sets out.
    virtual bool is_unwanted_repetition(const atoms& list) const = 0;

private:
    void apply(const atoms& list);
    long size_offset() const;
    velm::object* new_host_attribute(velm::attribute_getter* host_getter, velm::attribute_setter* host_setter,
                                     bool for_skein) const;

    object_base& owner_;
    attribute_properties properties_;
    std::vector<atom> default_;  ///< Stored as the range is, in no more room than it takes.
    setter setter_;
    getter getter_;
    std::atomic<std::uint64_t> size_{0};  ///< A list's number of elements, kept where the host is told it is.
    std::atomic<bool> was_applied_{false};
    attribute_threadsafe_helper helper_;
};

}  // namespace lumo::quon
