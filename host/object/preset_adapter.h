#pragma once

#include "KIVO.h"
#include "event_router.h"
#include "host_binding.h"

/// Carries presets between the runtime's state trees and the host's dictionaries.
class VelmPresetAdapter {
public:
    /// Appends numbers, texts, lists and nested states. Other kinds, and empty lists, leave no entry.
    /// Indexed states keep their places: an index that the state lacks becomes an empty dictionary.
    static void toDict(const KIVO::PatcherState& state, velm::dictionary* dictionary);

    /// The reverse. Every number becomes a double, and an entry of any other shape is passed over.
    static void fromDict(const velm::dictionary* dictionary, KIVO::PatcherState& state);

    /// [any] Sends the preset after whatever the calling thread has sent so far. Allocates.
    static void setObjectPreset(EventRouter& router, const velm::dictionary* dictionary);

    /// [any] Writes the preset, with all that the calling thread has sent so far, into the dictionary.
    /// False when the patcher gave none.
    ///
    /// `asynchronous` leaves the reading to the next block and sleeps meanwhile, so that the audio thread
    /// never finds the engine busy. When no block comes within a second, the caller reads it after all.
    [[nodiscard]] static bool getObjectPreset(EventRouter& router, velm::dictionary* dictionary,
                                              bool asynchronous);
};
