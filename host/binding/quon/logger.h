#pragma once

#include <cstdint>
#include <ostream>

#include "quon/object_base.h"

namespace lumo::quon {

enum logger_line_ending { endl };

/// Builds lines of text and sends each to a standard stream and to the host's console:
///
///     error_log << "no buffer named " << name << endl;
///
/// [any] Each thread builds a line of its own, so lines never mix. It allocates.
class logger {
public:
    enum class level { post = 0, warning = 1, error = 2 };

    logger(const object_base& owner, level severity);

    template <class Value>
    logger& operator<<(const Value& value) {
        line() << value;
        return *this;
    }
    logger& operator<<(symbol name) { return *this << name.c_str(); }
    logger& operator<<(const atom& value) { return *this << value.text(); }

    /// Ends the line. Without a running host and a finished box it reaches only the standard stream.
    logger& operator<<(logger_line_ending);

private:
    std::ostream& line() const;

    const object_base& owner_;
    level level_;
    std::uint64_t id_;  ///< Unlike the address, never that of an earlier logger that left a line unfinished.
};

}  // namespace lumo::quon
