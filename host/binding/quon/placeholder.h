#pragma once

namespace lumo::quon {

/// The argument of a template that has only one kind.
enum class placeholder { none = 0 };

}  // namespace lumo::quon
