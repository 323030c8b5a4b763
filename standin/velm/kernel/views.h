#pragma once

#include "kernel/values.h"

namespace standin {

/// A patcher view in which every box lies at `boxRectangle`.
Owned<velm::object> makeView(const velm::rectangle& boxRectangle);

}  // namespace standin
