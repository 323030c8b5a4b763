#pragma once

// The fourteen kinds of event: plain records, copied freely. A null target means the patcher that the
// engine runs; the kinds without a target always go there.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "interfaces/event_target.h"
#include "support/listbase.h"
#include "support/types.h"

namespace KIVO {

class ParameterEventInterface;
class PatcherState;

struct EmptyEvent {};

/// Clock and target together name one clock.
struct ClockEvent {
    ClockIndex clock = 0;
    Milliseconds time = 0;
    double value = 0;
    bool hasValue = false;
    EventTarget* target = nullptr;
};

struct DataRefEvent {
    /// Any other type is dropped.
    enum class Type : std::int32_t { Updated = 1 };

    DataRefIndex index = -1;
    Milliseconds time = 0;
    Type type = Type::Updated;
    PatcherEventTarget* target = nullptr;
};

struct MidiEvent {
    MidiEvent() = default;

    /// Keeps the low eight bits of each byte; the length follows from the status.
    MidiEvent(Milliseconds eventTime, int eventPort, int status, int data1, int data2,
              EventTarget* eventTarget = nullptr)
        : time(eventTime),
          port(eventPort),
          length(lengthOf(status)),
          data{static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(data1),
               static_cast<std::uint8_t>(data2)},
          target(eventTarget) {}

    static constexpr size_t lengthOf(int status) {
        const bool programOrPressure = (status & 0xE0) == 0xC0;
        const bool quarterFrameOrSongSelect = status == 0xF1 || status == 0xF3;
        const bool realTimeOrTuneRequest = (status >= 0xF8 && status <= 0xFF) || status == 0xF6;
        if (programOrPressure || quarterFrameOrSongSelect) return 2;
        return realTimeOrTuneRequest ? 1 : 3;
    }

    Milliseconds time = 0;
    std::int32_t port = 0;
    size_t length = 0;
    std::array<std::uint8_t, 3> data{};
    EventTarget* target = nullptr;
};

struct OutletEvent {
    Milliseconds time = 0;
    EngineLink* sender = nullptr;
    size_t outlet = 0;
    double value = 0;
    PatcherEventTarget* target = nullptr;
};

/// A change on its way to the patcher, or the report of one on its way back.
struct ParameterEvent {
    ParameterIndex index = kNoParameter;
    Milliseconds time = 0;
    double value = 0;
    /// Lets an interface recognise its own changes; null when the engine or the patcher made this one.
    const ParameterEventInterface* source = nullptr;
    PatcherEventTarget* target = nullptr;
};

/// Reaches no one. Scheduled through a trigger interface, it makes the engine catch up to its time.
struct UniversalEvent {
    Milliseconds time = 0;
    std::int64_t firstWord = -1;  ///< The two words are carried, never read.
    std::int64_t secondWord = 0;
    EventTarget* target = nullptr;
};

struct MessageEvent {
    enum class Type : std::int32_t { Number = 0, List = 1, Bang = 2 };

    Tag tag = 0;
    Tag objectId = 0;
    Milliseconds time = 0;
    Type type = Type::Bang;
    double number = 0;
    std::shared_ptr<listbase<double>> list{};  ///< None arrives as an empty list.
    PatcherEventTarget* target = nullptr;
};

using PresetCallback = std::function<void(std::shared_ptr<const PatcherState>)>;

struct PresetEvent {
    /// `Set` and `Get` go to the engine; the other three are its notices to the host side.
    enum class Type : std::int32_t { Set = 0, Touched = 1, Get = 2, SetBegin = 3, SetEnd = 4 };

    Milliseconds time = 0;
    Type type = Type::Touched;
    std::shared_ptr<PatcherState> state{};  ///< What `Set` applies.
    PresetCallback callback{};              ///< Receives what `Get` read, on the thread that runs the engine.
};

struct TempoEvent {
    Milliseconds time = 0;
    double tempo = 0;  ///< Beats per minute.
};

struct TransportEvent {
    Milliseconds time = 0;
    TransportState state = TransportState::Stopped;
};

struct BeatTimeEvent {
    Milliseconds time = 0;
    double position = 0;  ///< Beats.
};

struct TimeSignatureEvent {
    Milliseconds time = 0;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
};

/// A pair of these brackets the events that a new patcher schedules as it is initialised.
struct StartupEvent {
    enum class Type : std::int32_t { Begin = 0, End = 1 };

    Milliseconds time = 0;
    Type type = Type::Begin;
};

}  // namespace KIVO
