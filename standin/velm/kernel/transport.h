#pragma once

#include <functional>

#include "kernel/values.h"

namespace standin {

struct TransportState {
    double tempo = 120;  ///< Beats per minute.
    long running = 0;
    double beats = 0;
    long numerator = 4;
    long denominator = 4;
};

/// [any] The one transport, which every name finds.
velm::itm* currentTransport();

/// [any]
TransportState transportState();
void setTransportState(const TransportState& state);

/// [any] How many references to the transport are held.
long transportUsers();

/// [main] The transport gives way to a new, stopped one, and is freed once it has told its clients "free".
/// The references that plug-ins hold do not keep it: Velm promises no more.
void replaceTransport();

/// [audio] Moves a running transport on.
void advanceTransport(double milliseconds);

/// Called on the reading thread right before a plug-in reads one of a transport's values.
using TransportReadListener = std::function<void(const velm::itm* transport)>;

/// [main] For tests that hold a reader inside its reading: from now on the listener hears each read, until
/// another or null takes its place. It must outlive the reads that may be under way then.
void listenToTransportReads(const TransportReadListener* listener);

}  // namespace standin
