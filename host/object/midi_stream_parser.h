#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace KIVO {

/// Assembles a stream of MIDI bytes into messages of at most three bytes.
///
/// It follows running status, lets real-time bytes through in the middle of other messages, cuts
/// system-exclusive messages into chunks and drops what is malformed. One thread at a time may step it.
class alignas(8) MidiStreamParser {
public:
    struct Message {
        std::array<uint8_t, 3> bytes{};  ///< zero beyond the length
        size_t length = 0;
    };

    /// Takes the next byte and gives the message that it completes, if any.
    std::optional<Message> step(uint8_t byte);

private:
    void store(uint8_t byte);
    bool endsChunk(uint8_t byte);
    bool endsMessage();
    Message take();

    // Eight bytes without padding, so that a parser fits into a lock-free atomic.
    bool mInSysex = false;
    std::array<uint8_t, 3> mBuffer{};
    uint32_t mLength = 0;
};

}  // namespace KIVO
