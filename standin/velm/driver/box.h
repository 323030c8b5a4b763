#pragma once

#include <span>
#include <string>
#include <vector>

#include "kernel/ports.h"
#include "kernel/signal_chain.h"
#include "kernel/values.h"

namespace standin {

/// A box, reached only as a host reaches one. `Host::makeBox` makes it, and it is freed with this handle, on
/// the main thread. Messages and attributes are [any]: they run in the caller's role.
class Box {
public:
    Box(Owned<> object, SignalSlot* signals);

    /// The block that the box's methods receive, for direct calls and for the host's C functions.
    void* object() const { return object_.get(); }

    /// Sends an ordinary message; false when the box does not understand it.
    bool send(const std::string& selector, const Atoms& atoms = {}, long inlet = 0);

    /// False for an unknown or read-only attribute.
    bool set(const std::string& attribute, const Atoms& atoms);
    OwnedAtoms get(const std::string& attribute) const;
    double number(const std::string& attribute) const;

    /// The dictionary of the "value" attribute. The one that is set stays the caller's.
    Dictionary value() const;
    void setValue(velm::dictionary* preset);

    /// The description of a port; `kind` is `velm::assist_inlet` or `velm::assist_outlet`.
    std::string assist(long kind, long index) const;

    long signalInlets() const;
    std::vector<std::string> outlets() const { return outletTypes(object()); }
    std::vector<SentMessage> takeSent() { return takeSentMessages(object()); }

    /// How often the box has sent a notification, such as "modified", since it was made.
    long notifications(const std::string& message) const;
    /// How often the host has announced that the attribute was touched.
    long touches(const std::string& attribute) const;
    /// What the host read through the attribute's getter, at once and on the touching thread, the last time
    /// that it was touched. Empty before then.
    Atoms readOnTouch(const std::string& attribute) const;

    /// The host's own vectors, zero at first and at least a vector long once audio has started. Inputs keep
    /// their contents from block to block. While a threaded host plays, use `BlockHooks` instead.
    std::span<double> input(size_t inlet);
    std::span<double> output(size_t outlet);

    /// Stepped: plays from and into the caller's vectors from now on, one for each signal port.
    void connect(std::span<double* const> inputs, std::span<double* const> outputs);

private:
    struct Listener;

    Owned<Listener> listener_;
    Owned<> object_;
    SignalSlot* signals_;
};

}  // namespace standin
