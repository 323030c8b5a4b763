// Compiled into every test program that runs the stand-in: whatever the host reports as a fault of a
// plug-in fails the test that is running, on whichever thread it was found.

#include "host_faults.h"

#include <gtest/gtest.h>

namespace test_support {

void failOnHostFaults() {
    standin::onHostFault([](const std::string& fault) { ADD_FAILURE() << "host fault: " << fault; });
}

namespace {

const bool installed = (failOnHostFaults(), true);

}  // namespace
}  // namespace test_support
