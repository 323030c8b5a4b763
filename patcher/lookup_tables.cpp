#include "lookup_tables.h"

#include <cmath>
#include <numbers>

#include "modules/conversions.h"

namespace KIVO::voice {

void fillPitchTable(Float64Buffer& table) {
    const double semitonesPerFrame = 512 / static_cast<double>(table.frames - 1);
    for (size_t i = 0; i < table.frames; ++i) {
        table.data[i] = noteToFrequency(static_cast<double>(i) * semitonesPerFrame - 256) / 440;
    }
}

void fillCosineTable(Float64Buffer& table) {
    for (size_t i = 0; i < table.frames; ++i) {
        table.data[i] =
            std::cos(static_cast<double>(i) * std::numbers::pi * 2 / static_cast<double>(table.frames));
    }
}

}  // namespace KIVO::voice
