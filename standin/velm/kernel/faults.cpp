/*
 * Counts each fault, writes it to the standard error stream and hands it to the handler.
 */
#include "kernel/faults.h"

#include <atomic>
#include <iostream>
#include <mutex>

#include "kernel/lasting.h"

namespace standin {
namespace {

struct Faults {
    std::mutex mutex;
    FaultHandler handler;
    std::atomic<long> count = 0;
};

}  // namespace

void onHostFault(FaultHandler handler) {
    auto& faults = lasting<Faults>();
    const std::lock_guard lock(faults.mutex);
    faults.handler = std::move(handler);
}

void reportHostFault(const std::string& fault) {
    auto& faults = lasting<Faults>();
    ++faults.count;
    std::cerr << "host fault: " << fault << std::endl;
    const std::lock_guard lock(faults.mutex);
    // Runs under the lock, so a handler must not report a fault or set a handler itself. The count
    // already includes this fault.
    if (faults.handler) faults.handler(fault);
}

long hostFaults() {
    return lasting<Faults>().count;
}

}  // namespace standin
