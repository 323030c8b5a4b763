#pragma once

#include <string>

#include "quon/object_base.h"

namespace lumo::quon {

/// [main] Writes the class's reference page, unless the class has switched that off. Messages that take
/// direct calls and hidden attributes are left out.
void doc_generate(const object_base& instance, const std::string& page_path, const std::string& class_name,
                  const std::string& code_name);

}  // namespace lumo::quon
