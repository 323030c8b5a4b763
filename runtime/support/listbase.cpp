/*
 * Reports a bad list index; the atomic exchange lets one of several racing threads print.
 */
#include "support/listbase.h"

namespace KIVO {

void reportListIndexError() {
    PlatformInterface* platform = Platform::instance();
    if (!platform->indexErrorReported.exchange(true, std::memory_order_relaxed)) {
        platform->printErrorMessage("list index out of range");
    }
}

}  // namespace KIVO
