/*
 * Feeds byte streams to the parser one byte at a time and compares the MIDI messages it completes
 * with the expected ones.
 */
#include "midi_stream_parser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// In the first case 0x3E 0x50 has no status byte and takes over 0x90. System exclusive data comes
// out in chunks of up to three bytes, and another status discards an unfinished chunk. An 0xF7
// inside a note is masked to seven bits: 0xF7 & 0x7F = 0x77.
TEST(MidiStreamParser, AssemblesMessagesAndDropsWhatIsMalformed) {
    const struct {
        const char* what;
        Bytes stream;
        std::vector<Bytes> messages;
    } cases[] = {
        {"running status", {0x90, 0x3C, 0x64, 0x3E, 0x50}, {{0x90, 0x3C, 0x64}, {0x90, 0x3E, 0x50}}},
        {"real time in between", {0x90, 0xF8, 0x3C, 0x64}, {{0xF8}, {0x90, 0x3C, 0x64}}},
        {"two bytes", {0xC0, 5, 6, 0xDF, 7, 0xF1, 0x20}, {{0xC0, 5}, {0xC0, 6}, {0xDF, 7}, {0xF1, 0x20}}},
        {"three bytes", {0xE0, 1, 2, 0xF2, 3, 4}, {{0xE0, 1, 2}, {0xF2, 3, 4}}},
        {"one byte, which ends the note", {0x90, 0x3C, 0xF9, 0xF6}, {{0xF9}, {0xF6}}},
        {"chunks", {0xF0, 1, 2, 3, 4, 0xF7}, {{0xF0, 1, 2}, {3, 4, 0xF7}}},
        {"the end in a chunk of its own", {0xF0, 1, 2, 0xF7}, {{0xF0, 1, 2}, {0xF7}}},
        {"a status cuts it short", {0xF0, 1, 0x80, 2, 3}, {{0x80, 2, 3}}},
        {"an end byte as data", {0x90, 0xF7, 1}, {{0x90, 0x77, 1}}},
        {"no status", {1, 2, 3, 0xF7, 4, 5, 6}, {}},
    };
    for (const auto& test : cases) {
        // The status outlives a message, so each case needs a fresh parser.
        KIVO::MidiStreamParser parser;
        std::vector<Bytes> messages;
        for (const uint8_t byte : test.stream) {
            if (const auto message = parser.step(byte)) {
                // Only the first `length` bytes belong to the message.
                messages.emplace_back(message->bytes.begin(), message->bytes.begin() + message->length);
            }
        }
        EXPECT_EQ(messages, test.messages) << test.what;
    }
}

}  // namespace
