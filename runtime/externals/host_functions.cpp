/*
 * Gives a module the runtime's functions by name and forwards its calls to the engine. A module
 * passes a name to `hostFunctionGetter` and gets an untyped address, which it must cast back to
 * the exact signature before calling. Nearly all of these functions take the loader as context,
 * fetch the engine from it at each call and pass the other arguments on. No state is kept here, so
 * the loader must already be linked to an engine when they run.
 */
#include "externals/host_functions.h"

#include <string_view>

#include "support/logger.h"

namespace KIVO {
namespace {

struct HostFunction {
    // Takes a function of any signature and drops its type, so that one array can hold them all.
    // The compiler therefore cannot notice when a signature changes and a module still expects the
    // old one.
    template <typename Function>
    HostFunction(std::string_view functionName, Function* function)
        : name(functionName), address(reinterpret_cast<void*>(function)) {}

    std::string_view name;
    void* address;
};

}  // namespace

void* hostFunctionGetter(const char* name) {
    const HostFunction functions[] = {
        {"getInterfaceVersion", getInterfaceVersion},
        {"scheduleClockEvent", scheduleClockEvent},
        {"scheduleClockEventWithValue", scheduleClockEventWithValue},
        {"flushClockEvents", flushClockEvents},
        {"flushClockEventsWithValue", flushClockEventsWithValue},
        {"sendMidiEvent", sendMidiEvent},
        {"sendMidiEventList", sendMidiEventList},
        {"getCurrentTime", getCurrentTime},
        {"sendOutlet", sendOutlet},
        {"log", consolelog},
        {"getPlatformInterface", getPlatformInterface},
    };
    for (const HostFunction& function : functions) {
        // The null test must come first, because comparing a `string_view` with a null `const
        // char*` is undefined behaviour.
        if (name && function.name == name) return function.address;
    }
    return nullptr;
}

void getInterfaceVersion(int* major, int* minor) {
    *major = 1;
    *minor = 0;
}

void getPlatformInterface(PlatformInterface** platform) {
    *platform = Platform::instance();
}

void scheduleClockEvent(ExternalLoader* context, ClockIndex clock, Milliseconds time) {
    // The event is addressed to the loader's own event target, so the clock index needs to be
    // distinct only within that target.
    context->getEngine()->scheduleClockEvent(context->getEventTarget(), clock, time);
}

void scheduleClockEventWithValue(ExternalLoader* context, ClockIndex clock, Milliseconds time, double value) {
    context->getEngine()->scheduleClockEventWithValue(context->getEventTarget(), clock, time, value);
}

void flushClockEvents(ExternalLoader* context, ClockIndex clock, bool execute) {
    context->getEngine()->flushClockEvents(context->getEventTarget(), clock, execute);
}

void flushClockEventsWithValue(ExternalLoader* context, ClockIndex clock, double value, bool execute) {
    context->getEngine()->flushClockEventsWithValue(context->getEventTarget(), clock, value, execute);
}

void sendMidiEvent(ExternalLoader* context, int port, int status, int data1, int data2, Milliseconds time) {
    // MIDI output has no target; the context serves only to find the engine.
    context->getEngine()->sendMidiEvent(port, status, data1, data2, time);
}

void sendMidiEventList(ExternalLoader* context, int port, const listbase<double>& bytes, Milliseconds time) {
    context->getEngine()->sendMidiEventList(port, bytes, time);
}

Milliseconds getCurrentTime(ExternalLoader* context) {
    return context->getEngine()->getCurrentTime();
}

void sendOutlet(ExternalLoader* context, EngineLink* /*unused*/, size_t outlet, double value,
                std::int64_t sampleOffset) {
    // The sender is the context itself; the link that the module passes is ignored.
    context->getEngine()->sendOutlet(context, outlet, value, sampleOffset);
}

}  // namespace KIVO
