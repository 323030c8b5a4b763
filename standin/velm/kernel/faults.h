#pragma once

#include <functional>
#include <string>

namespace standin {

/// What a plug-in did that Velm would not survive, such as a waiting call that reaches a freed object.
/// Each is written to the standard error stream and handed to the handler, if there is one.
using FaultHandler = std::function<void(const std::string& fault)>;

/// [main] Before the first host, as a test program's set-up does to make every fault fail its test.
void onHostFault(FaultHandler handler);

/// [any]
void reportHostFault(const std::string& fault);

/// [any] How many faults were reported since the process began.
long hostFaults();

}  // namespace standin
