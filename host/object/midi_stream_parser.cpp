/*
 * Turns a byte stream into short MIDI messages, one byte per call of step(). Real-time bytes pass
 * straight through; the rest go into a three-byte buffer, where endsChunk() judges bytes inside
 * system-exclusive data and endsMessage() judges the others. What stays in the buffer after take()
 * carries running status to the next call, so bytes must come in stream order.
 */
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

// Counts the status byte: 0x90 gives 3, 0xC5 gives 2 and 0xF6 gives 1.
size_t fullLength(uint8_t status) {
    if (status < kSysexStart) return status >= kProgramChange && status < kPitchBend ? 2 : 3;
    if (status == kSongPosition) return 3;
    return status == kQuarterFrame || status == kSongSelect ? 2 : 1;
}

}  // namespace

std::optional<MidiStreamParser::Message> MidiStreamParser::step(uint8_t byte) {
    if (isRealTime(byte)) return Message{{byte}, 1};
    store(byte);
    if (mInSysex ? endsChunk(byte) : endsMessage()) return take();
    return std::nullopt;
}

void MidiStreamParser::store(uint8_t byte) {
    if (isStatus(byte)) mInSysex = false;
    // The buffer is still full after a chunk from the middle of a system-exclusive message. So F0
    // 01 02 03 F7 leaves as F0 01 02 and then 03 F7.
    if (isStatus(byte) || mLength == mBuffer.size()) mLength = 0;
    mBuffer[mLength++] = byte;
}

bool MidiStreamParser::endsChunk(uint8_t byte) {
    mInSysex = byte != kSysexEnd;
    return !mInSysex || mLength == mBuffer.size();
}

bool MidiStreamParser::endsMessage() {
    const uint8_t status = mBuffer[0];
    // A data byte with no status before it is dropped here.
    if (!isStatus(status)) {
        mLength = 0;
        return false;
    }
    if (status == kSysexStart) {
        mInSysex = mBuffer[mLength - 1] != kSysexEnd;
        return !mInSysex;
    }
    // Only 0xF7 can get here with its top bit set, as other high bytes are real-time or restart
    // the buffer; it becomes 0x77.
    if (status < kSysexStart && mLength > 1) mBuffer[mLength - 1] &= kDataBits;
    return mLength >= fullLength(status);
}

MidiStreamParser::Message MidiStreamParser::take() {
    Message message{{}, mLength};
    std::copy_n(mBuffer.begin(), mLength, message.bytes.begin());
    // Keeping the status byte lets 90 3C 64 3E 64 give a second message, 90 3E 64.
    if (!mInSysex) mLength = 1;  // running status
    return message;
}

}  // namespace KIVO
