// The voice's sample memory: two tables that all boxes share, the cloud's twelve arrays, and the two
// buffers that the host binds.

#include <iterator>

#include "kivo_source.h"
#include "lookup_tables.h"
#include "modules/buffer_access.h"

namespace KIVO {

using namespace voice;

namespace {

// clang-format off
constexpr const char* kNames[] = {
    "KIVODefaultMtofLookupTable256",
    "SoundFile",
    "aPitch_R", "aVolume_R", "aGrainSizeSamples_R", "aPosition_R", "aWindowRamp_R", "aReadOutPointer_R",
    "aPitch_L", "aVolume_L", "aGrainSizeSamples_L", "aPosition_L", "aWindowRamp_L", "aReadOutPointer_L",
    "ZephViz",
    "KIVODefaultSinus",
};
// clang-format on
static_assert(std::size(kNames) == kNumDataRefs);

}  // namespace

void kivomatic::createDataRefs() {
    for (DataRefIndex index = 0; index < kNumDataRefs; ++index) {
        const bool internal = index != kSoundFile && index != kZephViz;
        dataRefs_[index] = initDataRef(kNames[index], internal, nullptr, "buffer~");
        dataRefs_[index].index = index;
    }
    soundFileView = Float32View(dataRefs_[kSoundFile]);
}

// Fresh memory is zero, which is all that the cloud's arrays need. The two tables are lent before the
// modules look at them. The modules compute their pitches and do not read the pitch table.
void kivomatic::allocateDataRefs() {
    lendTable(dataRefs_[kPitchTable], pitchTable(), getSampleRate());
    lendTable(dataRefs_[kCosineTable], cosineTable(), getSampleRate());
    for (const auto& module : modules_) module->allocateDataRefs();
    for (const DataRef& ref : dataRefs_) {
        if (ref.requestedSize != 0 || ref.index == kPitchTable || ref.index == kCosineTable) {
            getEngine()->sendDataRefUpdated(ref.index);
        }
    }
}

DataRef* kivomatic::getDataRef(DataRefIndex index) {
    return index >= 0 && index < kNumDataRefs ? &dataRefs_[index] : nullptr;
}

void kivomatic::processDataViewUpdate(DataRefIndex index, Milliseconds time) {
    updateTime(time);
    if (index == kSoundFile) soundFileView->updateCachedSize();
    for (const auto& module : modules_) module->processDataViewUpdate(index, time);
}

}  // namespace KIVO
