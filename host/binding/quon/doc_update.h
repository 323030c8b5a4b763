#pragma once

#include <string>

#include "quon/object_base.h"

namespace lumo::quon {

/// [main] Has the class's reference page written when it is missing or older than the plug-in. The page is
/// "docs/NAME.velmref.xml", beside the folder that holds the plug-in; "docs" is made if need be, but only
/// when the plug-in's own file was found. A failure goes to standard error and never to the caller.
void doc_update(const object_base& instance, const std::string& class_name, const std::string& code_name);

}  // namespace lumo::quon
