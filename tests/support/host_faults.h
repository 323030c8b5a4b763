#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "kernel/faults.h"

namespace test_support {

/// Makes every fault of the host fail the test that is running. Programs that link `host_faults` begin so.
void failOnHostFaults();

/// For a test that provokes faults of the host on purpose: while it lives, they are kept here and fail
/// nothing. Afterwards every fault fails the test again.
class ExpectedHostFaults {
public:
    ExpectedHostFaults() {
        standin::onHostFault([this](const std::string& fault) {
            const std::lock_guard lock(mutex_);
            faults_.push_back(fault);
        });
    }
    ExpectedHostFaults(const ExpectedHostFaults&) = delete;
    ExpectedHostFaults& operator=(const ExpectedHostFaults&) = delete;
    ~ExpectedHostFaults() { failOnHostFaults(); }

    std::vector<std::string> faults() {
        const std::lock_guard lock(mutex_);
        return faults_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> faults_;
};

}  // namespace test_support
