#pragma once

#include <string>
#include <vector>

#include "kernel/values.h"

namespace standin {

/// What left an outlet. A list has the selector "list".
struct SentMessage {
    long outlet;
    std::string selector;
    Atoms atoms;

    bool operator==(const SentMessage&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const SentMessage& message);

/// [any] What an object's outlets sent since the last call, in order.
std::vector<SentMessage> takeSentMessages(const void* owner);

/// [any] From left to right: "signal", or the empty text for a message outlet.
std::vector<std::string> outletTypes(const void* owner);

/// [any] The numbers of an object's proxy inlets, in the order in which they were made.
std::vector<long> proxyInlets(const void* owner);

/// [any] Sends an ordinary message into one inlet.
velm::status sendToInlet(void* target, long inlet, velm::symbol* selector, const Atoms& atoms);

/// [any] Frees the ports of an object that is going away.
void freePorts(const void* owner);

}  // namespace standin
