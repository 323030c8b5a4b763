#pragma once

#include <string>
#include <string_view>

namespace lumo::quon {

/// A description in the reference page's markup: @attribute, #message and [object] become elements, and an
/// ampersand that stands alone is escaped.
std::string doc_format(std::string_view text);

/// The first sentence within the first 255 characters, without its full stop.
std::string doc_digest(std::string_view text);

}  // namespace lumo::quon
