#pragma once

#include "standin.h"

namespace render {

/// Four seconds of stereo at 48000 Hz: a slow arpeggio of ringing notes, so that every position in it sounds
/// and no two sound alike.
standin::Sound defaultSound();

}  // namespace render
