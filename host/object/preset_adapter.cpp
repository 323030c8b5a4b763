/*
 * Converts presets between state trees and host dictionaries, and exchanges them with the patcher
 * through the router. Both conversions recurse: append() goes down through nested states, and
 * readDictionary() through nested dictionaries by way of readSingle() and readArray(). Setting a
 * preset builds the whole tree and then schedules one event. Getting one either waits for a block
 * to answer or reads it directly, and converts the result on the calling thread.
 */
#include "preset_adapter.h"

#include <atomic>
#include <memory>
#include <span>
#include <utility>

namespace {

using Preset = std::shared_ptr<const KIVO::PatcherState>;

// With the count below, this bounds the wait: 100 sleeps of 10 ms are about one second.
constexpr long kSleepMilliseconds = 10;
constexpr int kMostSleeps = 100;

/// Far beyond any patcher's nesting, and far short of the stack's.
constexpr int kMostLevels = 64;

/// The caller owns the dictionary.
velm::dictionary* newDictionaryOf(const KIVO::PatcherState& state) {
    // The handle owns the dictionary while it is filled, so that an exception on the way does not
    // leak it.
    quon::object_handle<velm::dictionary> dictionary(velm::dictionary_new());
    VelmPresetAdapter::toDict(state, dictionary.get());
    return dictionary.release();
}

void appendArray(velm::dictionary* dictionary, quon::symbol key, const quon::atoms& array) {
    if (!array.empty()) velm::dictionary_appendatoms(dictionary, key, std::ssize(array), array.data());
}

/// An index that the states lack becomes an empty dictionary, so that the ones after it keep their place.
quon::atoms newDictionariesOf(const KIVO::ValueHolder& states) {
    const KIVO::PatcherState none;
    quon::atoms dictionaries;
    // Relies on ascending indices. For 0 and 2, the result is state 0, an empty dictionary and
    // state 2.
    for (const size_t index : states.getSubStateMapIndices()) {
        while (dictionaries.size() < index) dictionaries.push_back(static_cast<void*>(newDictionaryOf(none)));
        dictionaries.push_back(static_cast<void*>(newDictionaryOf(states[index])));
    }
    return dictionaries;
}

void append(velm::dictionary* dictionary, quon::symbol key, const KIVO::ValueHolder& value) {
    using Type = KIVO::ValueHolder::Type;
    switch (value.getType()) {
        case Type::Number: velm::dictionary_appendfloat(dictionary, key, static_cast<double>(value)); break;
        case Type::Index:
            // Goes through size_t because the holder contains an index. The dictionary keeps it as
            // a float, so it comes back from fromDict() as a plain number.
            velm::dictionary_appendfloat(dictionary, key, static_cast<double>(static_cast<size_t>(value)));
            break;
        case Type::String:
            velm::dictionary_appendstring(dictionary, key, static_cast<const char*>(value));
            break;
        case Type::SubState:
            velm::dictionary_appenddictionary(dictionary, key, newDictionaryOf(*value.findSubState()));
            break;
        case Type::SubStateMap: appendArray(dictionary, key, newDictionariesOf(value)); break;
        case Type::List: {
            const auto& list = static_cast<const KIVO::listbase<double>&>(value);
            appendArray(dictionary, key, {list.begin(), list.end()});
            break;
        }
        default: break;
    }
}

void readDictionary(const velm::dictionary* dictionary, KIVO::PatcherState& state, int level);

// A nested dictionary takes its sub-state from the parent by key, so the recursion writes straight
// into the tree and there is nothing to attach afterwards.
void readSingle(const char* key, const quon::atom& value, KIVO::PatcherState& state, int level) {
    if (value.is_dictionary()) {
        readDictionary(value.as_object<velm::dictionary>(), state.getSubState(key), level + 1);
    } else if (value.is_number()) {
        state.add(key, value.as_float());
    } else if (value.is_symbol() && value.value.name) {
        state.add(key, value.as_symbol().c_str());
    }
}

// The array must not be empty, which readDictionary() ensures by its test of the count. The first
// atom alone decides how the whole array is read: as a list of numbers or as indexed states.
void readArray(const char* key, const quon::atoms& array, KIVO::PatcherState& state, int level) {
    if (array[0].type == velm::atom_float) {
        KIVO::listbase<double> list;
        list.allocate(array.size(), false);
        for (const quon::atom& value : array) list.push(value.as_float());
        state.add(key, list);
    } else if (array[0].type == velm::atom_object) {
        // What is no dictionary leaves its sub-state empty, so that a patcher that reads them all in
        // order meets no gap.
        for (size_t i = 0; i < array.size(); ++i) {
            KIVO::PatcherState& indexed = state.getSubStateAt(key, i);
            if (array[i].is_dictionary()) {
                readDictionary(array[i].as_object<velm::dictionary>(), indexed, level + 1);
            }
        }
    }
}

void readDictionary(const velm::dictionary* dictionary, KIVO::PatcherState& state, int level) {
    long count = 0;
    velm::symbol** keys = nullptr;
    // The level is tested before the host is asked for anything. The outermost dictionary is level
    // 0, so level 64 is still read and level 65 leaves its sub-state empty. This also ends the
    // recursion if a dictionary contains itself.
    if (level > kMostLevels || velm::dictionary_getkeys(dictionary, &count, &keys) != velm::status_ok) return;
    // The array of keys belongs to this function and is let go on every way out, but the symbols
    // in it do not.
    const quon::memory_handle<velm::symbol*> ownedKeys(keys);

    for (velm::symbol* key : std::span(keys, count)) {
        velm::dictionary_entry entry{};
        // An entry that cannot be fetched or has no atoms is skipped, and the rest are still read.
        // The code below may therefore use the first atom.
        if (velm::dictionary_getentry(dictionary, key, &entry) != velm::status_ok || entry.count < 1) {
            continue;
        }
        if (entry.is_array) {
            readArray(key->name, quon::atoms::from_host(entry.count, entry.atoms), state, level);
        } else {
            readSingle(key->name, entry.atoms[0], state, level);
        }
    }
}

/// Null when no block answers in time.
Preset askNextBlock(EventRouter& router) {
    // Shared with the callback, which may run long after the wait has been given up.
    struct Answer {
        Preset preset;
        std::atomic<bool> given{false};
    };
    const auto answer = std::make_shared<Answer>();
    const auto receive = [answer](Preset preset) {
        answer->preset = std::move(preset);
        // Must follow the assignment of the preset. The waiting thread reads the preset only once
        // it sees this flag, and the atomic store makes the finished preset visible to it.
        answer->given = true;
    };
    router.scheduleEvent(KIVO::PresetEvent{.type = KIVO::PresetEvent::Type::Get, .callback = receive});

    // The flag is tested before the first sleep, so an answer that is already there costs no
    // delay.
    for (int sleeps = 0; !answer->given; ++sleeps) {
        if (sleeps == kMostSleeps) return nullptr;
        velm::systhread_sleep(kSleepMilliseconds);
    }
    return std::move(answer->preset);
}

}  // namespace

void VelmPresetAdapter::toDict(const KIVO::PatcherState& state, velm::dictionary* dictionary) {
    for (const auto& [key, value] : state) append(dictionary, key.c_str(), value);
}

void VelmPresetAdapter::fromDict(const velm::dictionary* dictionary, KIVO::PatcherState& state) {
    readDictionary(dictionary, state, 0);
}

void VelmPresetAdapter::setObjectPreset(EventRouter& router, const velm::dictionary* dictionary) {
    auto state = std::make_shared<KIVO::PatcherState>();
    fromDict(dictionary, *state);
    // The tree is complete before it is handed over, and this function keeps no reference to it,
    // so the engine never meets a half-read preset.
    router.scheduleEvent(KIVO::PresetEvent{.type = KIVO::PresetEvent::Type::Set, .state = std::move(state)});
}

bool VelmPresetAdapter::getObjectPreset(EventRouter& router, velm::dictionary* dictionary,
                                        bool asynchronous) {
    Preset preset = asynchronous ? askNextBlock(router) : nullptr;
    // Serves both the synchronous call and a wait that ran out. An answer that comes after the
    // wait goes into the shared struct and is dropped with it.
    if (!preset) preset = router.getPresetSync();
    // Returns before the dictionary is touched, so on false the caller's dictionary is unchanged.
    if (!preset || preset->isEmpty()) return false;
    toDict(*preset, dictionary);
    return true;
}
