#pragma once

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

/// [main] The transport tells its clients "free" and gives way to a new, stopped one.
void replaceTransport();

/// [audio] Moves a running transport on.
void advanceTransport(double milliseconds);

}  // namespace standin
