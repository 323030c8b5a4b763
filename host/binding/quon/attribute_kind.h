#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "quon/attribute_properties.h"

namespace lumo::quon {

/// Equal but for rounding: within about a hundred steps of single precision, and as much again near zero.
inline bool nearly_equal(double first, double second) {
    return std::abs(first - second) <
           (std::max(std::abs(first), std::abs(second)) + 1) * 1.1920928955078125e-5;
}

/// What an attribute needs to know of its value's type: the host's name for it, the style that it starts
/// with, and how it is read from a list that is not empty, written as one, and compared.
template <class T>
struct attribute_kind;

/// What the kinds of one atom have in common.
template <class T>
struct single_atom_kind {
    using element = T;
    static constexpr bool is_list = false;
    static style initial_style(symbol name) { return name == "fontname" ? style::font : style::none; }
    static atoms write(T value) { return {value}; }
    static bool same(T first, T second) { return first == second; }
};

template <>
struct attribute_kind<double> : single_atom_kind<double> {
    static symbol type() { return k_sym_float64; }
    static double read(const atoms& list) { return list[0].as_float(); }
    static bool same(double first, double second) { return nearly_equal(first, second); }
};

template <>
struct attribute_kind<int> : single_atom_kind<int> {
    static symbol type() { return k_sym_long; }
    static int read(const atoms& list) {
        return static_cast<int>(std::clamp<long>(list[0].as_integer(), INT_MIN, INT_MAX));
    }
};

template <>
struct attribute_kind<bool> : single_atom_kind<bool> {
    static symbol type() { return k_sym_long; }
    static style initial_style(symbol) { return style::onoff; }
    static bool read(const atoms& list) { return list[0].as_integer() != 0; }
};

template <>
struct attribute_kind<symbol> : single_atom_kind<symbol> {
    static symbol type() { return k_sym_symbol; }
    static symbol read(const atoms& list) { return list[0].as_symbol(); }
};

/// Each atom of a list as a `T`.
template <class T>
std::vector<T> range_copy_helper(const auto& list) {
    std::vector<T> values;
    values.reserve(list.size());
    for (const atom& value : list) values.push_back(attribute_kind<T>::read({value}));
    return values;
}

/// A list of doubles or of integers.
template <class Number>
struct attribute_kind<std::vector<Number>> {
    using element = Number;
    static constexpr bool is_list = true;
    static symbol type() { return attribute_kind<Number>::type(); }
    static style initial_style(symbol) { return style::none; }
    static std::vector<Number> read(const atoms& list) { return range_copy_helper<Number>(list); }
    static atoms write(const std::vector<Number>& values) { return atoms(values.begin(), values.end()); }
    static bool same(const std::vector<Number>& first, const std::vector<Number>& second) {
        return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                          attribute_kind<Number>::same);
    }
};

template <>
struct attribute_kind<velm::colour> {
    using element = double;
    static constexpr bool is_list = true;
    static symbol type() { return k_sym_float64; }
    static style initial_style(symbol) { return style::rgba; }
    static velm::colour read(const atoms& list) {
        const auto component = [&](std::size_t index) { return list.at_or_zero(index).as_float(); };
        return {component(0), component(1), component(2), component(3)};
    }
    static atoms write(const velm::colour& value) {
        return {value.red, value.green, value.blue, value.alpha};
    }
    static bool same(const velm::colour& first, const velm::colour& second) {
        return nearly_equal(first.red, second.red) && nearly_equal(first.green, second.green) &&
               nearly_equal(first.blue, second.blue) && nearly_equal(first.alpha, second.alpha);
    }
};

}  // namespace lumo::quon
