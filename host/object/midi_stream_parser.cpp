#include "midi_stream_parser.h"

#include <algorithm>

namespace KIVO {
namespace {

constexpr uint8_t kFirstStatus = 0x80;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kSysexStart = 0xF0;
constexpr uint8_t kQuarterFrame = 0xF1;
constexpr uint8_t kSongPosition = 0xF2;
constexpr uint8_t kSongSelect = 0xF3;
constexpr uint8_t kSysexEnd = 0xF7;
constexpr uint8_t kDataBits = 0x7F;

/// 0xF9 and 0xFD are undefined, and count as ordinary status bytes.
bool isRealTime(uint8_t byte) {
    return byte > kSysexEnd && byte != 0xF9 && byte != 0xFD;
}

bool isStatus(uint8_t byte) {
    return byte >= kFirstStatus && byte != kSysexEnd;
}

size_t fullLength(uint8_t status) {
    if (status < kSysexStart) return status >= kProgramChange && status < kPitchBend ? 2 : 3;
    if (status == kSongPosition) return 3;
    return status == kQuarterFrame || status == kSongSelect ? 2 : 1;
}

}  // namespace

std::optional<MidiStreamParser::Message> MidiStreamParser::step(uint8_t byte) {
    if (isRealTime(byte)) return Message{{byte}, 1};
    store(byte);
    if (inSysex ? endsChunk(byte) : endsMessage()) return take();
    return std::nullopt;
}

void MidiStreamParser::store(uint8_t byte) {
    if (isStatus(byte)) inSysex = false;
    if (isStatus(byte) || length == buffer.size()) length = 0;
    buffer[length++] = byte;
}

bool MidiStreamParser::endsChunk(uint8_t byte) {
    inSysex = byte != kSysexEnd;
    return !inSysex || length == buffer.size();
}

bool MidiStreamParser::endsMessage() {
    const uint8_t status = buffer[0];
    if (!isStatus(status)) {
        length = 0;
        return false;
    }
    if (status == kSysexStart) {
        inSysex = buffer[length - 1] != kSysexEnd;
        return !inSysex;
    }
    if (status < kSysexStart && length > 1) buffer[length - 1] &= kDataBits;
    return length >= fullLength(status);
}

MidiStreamParser::Message MidiStreamParser::take() {
    Message message{{}, length};
    std::copy_n(buffer.begin(), length, message.bytes.begin());
    if (!inSysex) length = 1;  // running status
    return message;
}

}  // namespace KIVO
