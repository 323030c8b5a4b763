#pragma once

// What a module may ask of the runtime. The context is the loader that its "initialize" was given; the
// functions are those of `EngineInterface`, with that loader as the target or sender.

#include "externals/external_loader.h"
#include "support/platform.h"

namespace KIVO {

/// The function of that name below, or `consolelog` for "log"; null for any other name.
void* hostFunctionGetter(const char* name);

void getInterfaceVersion(int* major, int* minor);
void getPlatformInterface(PlatformInterface** platform);

void scheduleClockEvent(ExternalLoader* context, ClockIndex clock, Milliseconds time);
void scheduleClockEventWithValue(ExternalLoader* context, ClockIndex clock, Milliseconds time, double value);
void flushClockEvents(ExternalLoader* context, ClockIndex clock, bool execute);
void flushClockEventsWithValue(ExternalLoader* context, ClockIndex clock, double value, bool execute);
void sendMidiEvent(ExternalLoader* context, int port, int status, int data1, int data2, Milliseconds time);
void sendMidiEventList(ExternalLoader* context, int port, const listbase<double>& bytes, Milliseconds time);
Milliseconds getCurrentTime(ExternalLoader* context);
void sendOutlet(ExternalLoader* context, EngineLink* unused, size_t outlet, double value,
                std::int64_t sampleOffset);

}  // namespace KIVO
