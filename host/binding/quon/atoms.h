#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "quon/atom.h"

namespace lumo::quon {

/// A growable list of atoms: the argument and the result of every message, attribute, timer and queue.
/// A short list allocates nothing, so numbers, notifications and attribute sets can pass on the audio thread.
class atoms {
public:
    using value_type = atom;
    using iterator = atom*;
    using const_iterator = const atom*;

    static constexpr std::size_t inline_capacity = 8;

    atoms() = default;
    atoms(std::initializer_list<atom> list) : atoms(list.begin(), list.end()) {}
    template <std::input_iterator Iterator>
    atoms(Iterator first, Iterator last) {
        append(first, last);
    }

    /// A copy of an array as the host passes it.
    static atoms from_host(long count, const velm::atom* array) {
        return array && count > 0 ? atoms(array, array + count) : atoms();
    }

    std::size_t size() const { return long_list_.empty() ? short_size_ : long_list_.size(); }
    bool empty() const { return size() == 0; }

    atom* data() { return long_list_.empty() ? short_list_.data() : long_list_.data(); }
    const atom* data() const { return long_list_.empty() ? short_list_.data() : long_list_.data(); }
    atom* begin() { return data(); }
    atom* end() { return data() + size(); }
    const atom* begin() const { return data(); }
    const atom* end() const { return data() + size(); }

    atom& operator[](std::size_t index) { return data()[index]; }
    const atom& operator[](std::size_t index) const { return data()[index]; }

    /// The atom at the index, or the integer 0 beyond the end.
    atom at_or_zero(std::size_t index) const { return index < size() ? data()[index] : atom(0); }

    void push_back(atom value) {
        if (long_list_.empty()) {
            if (short_size_ < inline_capacity) {
                short_list_[short_size_++] = value;
                return;
            }
            long_list_.assign(short_list_.begin(), short_list_.end());
            short_size_ = 0;
        }
        long_list_.push_back(value);
    }

    /// Adds whatever atoms can be made of. The range must not lie in this list.
    template <std::input_iterator Iterator>
    void append(Iterator first, Iterator last) {
        for (; first != last; ++first) push_back(*first);
    }

    bool operator==(const atoms& other) const {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    std::array<atom, inline_capacity> short_list_;
    std::size_t short_size_ = 0;
    std::vector<atom> long_list_;  ///< Holds every atom once there are too many for the short list.
};

/// The inlet number of a call that came through no inlet, or whose inlet is still to be looked up.
constexpr int no_inlet = -1;

/// What a message, an attribute's setter, a timer or a queue runs.
using handler = std::function<atoms(const atoms& list, int inlet)>;

}  // namespace lumo::quon
