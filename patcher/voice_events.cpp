// Transport events and messages, which the voice notes and passes on to its modules.

#include "kivo_source.h"
#include "support/tag_hash.h"

namespace KIVO {
namespace {

constexpr const char* kLoadMessageObject = "loadmess_obj-18";
constexpr const char* kStartupBang = "startupbang";

}  // namespace

// The time is updated first, since the transport places the change at `clock().now`. A tempo equal
// to the one in force ends here, and no module hears of it.
void kivomatic::processTempoEvent(Milliseconds time, double beatsPerMinute) {
    updateTime(time);
    if (!transport_.setTempo(clock(), beatsPerMinute)) return;
    for (const auto& module : modules_) module->processTempoEvent(time, beatsPerMinute);
}

void kivomatic::processTransportEvent(Milliseconds time, TransportState state) {
    updateTime(time);
    if (!transport_.setState(clock(), state)) return;
    for (const auto& module : modules_) module->processTransportEvent(time, state);
}

void kivomatic::processBeatTimeEvent(Milliseconds time, double beats) {
    updateTime(time);
    // A position that agrees with the running beat count stops here, though the transport has
    // already anchored it.
    if (!transport_.setBeatTime(clock(), beats)) return;
    for (const auto& module : modules_) module->processBeatTimeEvent(time, beats);
}

void kivomatic::processTimeSignatureEvent(Milliseconds time, int numerator, int denominator) {
    updateTime(time);
    if (!transport_.setTimeSignature(clock(), numerator, denominator)) return;
    for (const auto& module : modules_) module->processTimeSignatureEvent(time, numerator, denominator);
}

// The voice's own two names go first, then the modules in their order. A null from one means that
// it does not know the tag, and the next is asked.
const char* kivomatic::resolveTag(Tag tag) const {
    for (const char* name : {kLoadMessageObject, kStartupBang}) {
        if (tag == hashTag(name)) return name;
    }
    for (const auto& module : modules_) {
        if (const char* name = module->resolveTag(tag)) return name;
    }
    return "";
}

// Neither tag nor object is checked here: each module gets the message, and telling whose it is
// falls to them.
void kivomatic::processNumMessage(Tag tag, Tag objectId, Milliseconds time, double number) {
    updateTime(time);
    for (const auto& module : modules_) module->processNumMessage(tag, objectId, time, number);
}

void kivomatic::processListMessage(Tag tag, Tag objectId, Milliseconds time, const listbase<double>& list) {
    updateTime(time);
    for (const auto& module : modules_) module->processListMessage(tag, objectId, time, list);
}

void kivomatic::processBangMessage(Tag tag, Tag objectId, Milliseconds time) {
    updateTime(time);
    // Both tag and object must match, and the bang still goes on to the modules afterwards.
    if (tag == hashTag(kStartupBang) && objectId == hashTag(kLoadMessageObject)) loadmess_01_message_bang();
    for (const auto& module : modules_) module->processBangMessage(tag, objectId, time);
}

void kivomatic::processClockEvent(Milliseconds time, ClockIndex clock, bool /*hasValue*/, double /*value*/) {
    updateTime(time);
    // The startup clock has the same effect as the startup bang. Other clocks only update the
    // time.
    if (clock == kStartupClock) loadmess_01_message_bang();
}

}  // namespace KIVO
