/*
 * Builds the pitch and cosine tables on first use and lends them to data references without
 * copying. Both are filled by one helper, which hands a formula the frame's index and the table's
 * length.
 */
#include "lookup_tables.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "modules/conversions.h"
#include "modules/modulation/lfo_shapes.h"

namespace KIVO::voice {
namespace {

template <typename Entry>
std::vector<double> tabulate(size_t frames, Entry entry) {
    std::vector<double> table(frames);
    for (size_t i = 0; i < frames; ++i) table[i] = entry(static_cast<double>(i), static_cast<double>(frames));
    return table;
}

}  // namespace

std::span<const double> pitchTable() {
    // A local static is initialised once, even when several threads call at the same time.
    static const std::vector<double> table = tabulate(kPitchTableFrames, [](double i, double frames) {
        // Dividing by `frames - 1` makes both ends exact; note 0 falls between frames 32767 and
        // 32768.
        return noteToFrequency(i * (512 / (frames - 1)) - 256) / 440;
    });
    return table;
}

std::span<const double> cosineTable() {
    static const std::vector<double> table = tabulate(kCosineTableFrames, [](double i, double frames) {
        // Dividing by `frames` leaves out the repeated 1 at the period's end.
        return std::cos(i * std::numbers::pi * 2 / frames);
    });
    return table;
}

void lendTable(DataRef& ref, std::span<const double> table, double sampleRate) {
    // Borrowed memory is never written by the voice; a view that asks for more gets memory of its own.
    ref.borrow(reinterpret_cast<char*>(const_cast<double*>(table.data())), table.size_bytes());
    ref.type = {DataType::Type::Float64, 1, sampleRate};
}

}  // namespace KIVO::voice
