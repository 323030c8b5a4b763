#pragma once

#include <atomic>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "quon/attribute_base.h"
#include "quon/attribute_kind.h"
#include "quon/locked_value.h"

namespace lumo::quon {

/// How an attribute holds a value to its range.
enum class limit { none };

/// Whether a set that repeats the stored value still runs the setter.
enum class allow_repetitions { no = 1, yes = 2 };

/// An attribute of type `double`, `int`, `bool`, `symbol`, `std::vector` of `double` or `int`, or
/// `velm::colour`:
///
///     attribute<symbol> mode_{*this, "mode", "fast", range{{"fast", "slow"}}, setter{...}};
///
/// After the default come any of the options of attribute_properties.h, in any order. The constructor sets
/// the default, so the setter runs before the members declared after the attribute exist.
///
/// With `threadsafe::any_thread`, a value of one atom is set and read without locking or allocating.
template <class T, threadsafe thread_rule = threadsafe::as_owner, limit = limit::none,
          allow_repetitions repetitions = allow_repetitions::yes>
class attribute final : public attribute_base {
    using kind = attribute_kind<T>;

public:
    template <class... Options>
    attribute(object_base& owner, symbol attribute_name, const T& default_value, Options&&... options)
        : attribute_base(owner,
                         {attribute_name, kind::type(), kind::is_list, kind::initial_style(attribute_name)},
                         thread_rule, kind::write(default_value)),
          value_(default_value) {
        (take(std::forward<Options>(options)), ...);
        set_default();
    }

    using attribute_base::operator=;

    /// [any] The stored value, whatever a getter would say.
    T value() const { return value_.load(); }

    /// [any] Whether a list, which must not be empty, holds the stored value but for rounding.
    bool compare_to_current_value(const atoms& list) const { return kind::same(kind::read(list), value()); }

    std::string range_string() const override {
        const auto elements = range_copy_helper<typename kind::element>(properties().range);
        std::ostringstream text;
        if constexpr (kind::is_list) {
            if (elements.size() >= 2) text << elements[0] << ' ' << elements[1];
        } else if constexpr (std::is_same_v<T, symbol>) {
            for (const symbol choice : elements) text << '"' << choice.c_str() << "\" ";
        } else {
            for (const T choice : elements) text << '"' << choice << "\" ";
        }
        return text.str();
    }

private:
    void store(const atoms& list) override { value_.store(kind::read(list)); }
    atoms stored_atoms() const override { return kind::write(value()); }
    bool is_unwanted_repetition(const atoms& list) const override {
        return repetitions == allow_repetitions::no && compare_to_current_value(list);
    }

    std::conditional_t<kind::is_list, locked_value<T>, std::atomic<T>> value_;
};

}  // namespace lumo::quon
