/*
 * Keeps dictionaries as counted host objects, with a registry through which they can be found by
 * name. The append calls end in `store`, which puts a value under its key. The registry holds
 * plain pointers and no shares, so a dictionary takes itself out when it is destroyed, and a
 * lookup must win a share before it may hand one out. The registry's lock orders these two against
 * each other.
 */
#include "kernel/dictionaries.h"

#include <algorithm>
#include <mutex>

#include "kernel/lasting.h"
#include "kernel/objects.h"

struct lumo::velm::_dictionary : object {
    struct Entry {
        bool isArray = false;
        standin::OwnedAtoms value;
    };

    // The keys in the order in which they were first stored, which the hash map does not keep.
    std::vector<symbol*> keys = {};
    std::unordered_map<const symbol*, Entry> entries = {};

    ~_dictionary();
};

namespace standin {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<const velm::symbol*, velm::dictionary*> byName;
};

velm::status store(velm::dictionary* target, velm::symbol* key, bool isArray, long count,
                   const velm::atom* atoms) {
    // Built before the check, so that the value is taken over even when the call fails.
    OwnedAtoms value(count, atoms);
    if (!target || !key) return velm::status_failed;
    // True only for a new key. Storing a, b and a again leaves the keys a, b, with the newer value
    // under a.
    if (target->entries.insert_or_assign(key, velm::dictionary::Entry{isArray, std::move(value)}).second) {
        target->keys.push_back(key);
    }
    return velm::status_ok;
}

velm::status storeOne(velm::dictionary* target, velm::symbol* key, const Atom& value) {
    return store(target, key, false, 1, &value);
}

/// Fails for a dictionary whose last share another thread has just given up.
bool retainIfAlive(velm::dictionary* target) {
    std::atomic<long>& shares = stateOf(target).shares;
    long held = shares;
    // A failed exchange reloads `held`, so the loop tries again with the current count: 2 becomes
    // 3, but 0 is never raised to 1. The caller holds the registry's lock, which the destructor
    // needs too, so the count can still be read here.
    while (held > 0 && !shares.compare_exchange_weak(held, held + 1)) {
    }
    return held > 0;
}

}  // namespace

void setEntry(velm::dictionary* target, const std::string& key, const Atom& value) {
    storeOne(target, intern(key), value);
}

void registerDictionary(const std::string& name, velm::dictionary* target) {
    auto& registry = lasting<Registry>();
    const std::lock_guard lock(registry.mutex);
    registry.byName[intern(name)] = target;
}

long sharesOf(const velm::dictionary* target) {
    return stateOf(target).shares;
}

}  // namespace standin

namespace lumo::velm {

using namespace standin;

_dictionary::~_dictionary() {
    auto& registry = lasting<Registry>();
    // Held only for this body. The entries are destroyed after it, and a nested dictionary that
    // goes with them can take the same lock.
    const std::lock_guard lock(registry.mutex);
    std::erase_if(registry.byName, [this](const auto& entry) { return entry.second == this; });
}

dictionary* dictionary_new() {
    static velmclass* const type = defineClass<dictionary>("dictionary");
    return instantiate<dictionary>(type);
}

void dictionary_retain(dictionary* target) {
    // Adds to the count unconditionally, so the caller must already hold a share.
    ++stateOf(target).shares;
}

long atomisdictionary(const atom* source) {
    return object_classname_compare(atom_getobj(source), gensym("dictionary"));
}

status dictionary_appendfloat(dictionary* target, symbol* key, double value) {
    return storeOne(target, key, value);
}

status dictionary_appendstring(dictionary* target, symbol* key, const char* text) {
    return storeOne(target, key, text);
}

status dictionary_appenddictionary(dictionary* target, symbol* key, dictionary* nested) {
    return storeOne(target, key, static_cast<void*>(nested));
}

status dictionary_appendatoms(dictionary* target, symbol* key, long count, const atom* atoms) {
    // Marked as an array even when it has just one atom.
    return store(target, key, true, count, atoms);
}

status dictionary_getkeys(const dictionary* source, long* count, symbol*** keys) {
    *count = source ? std::ssize(source->keys) : 0;
    *keys = nullptr;
    if (*count > 0) {
        *keys = static_cast<symbol**>(sysmem_newptr(*count * long{sizeof(void*)}));
        // The array is the caller's to free; the symbols in it are not. An empty dictionary
        // succeeds with a count of 0 and a null array.
        std::copy(source->keys.begin(), source->keys.end(), *keys);
    }
    return source ? status_ok : status_failed;
}

status dictionary_getentry(const dictionary* source, symbol* key, dictionary_entry* entry) {
    *entry = {};
    if (!source) return status_failed;
    const auto found = source->entries.find(key);
    if (found == source->entries.end()) return status_failed;
    // The entry points into the dictionary's own storage, so it holds only until the key is stored
    // again or the dictionary goes.
    const Atoms& atoms = found->second.value.atoms;
    *entry = {found->second.isArray, std::ssize(atoms), atoms.data()};
    return status_ok;
}

dictionary* dictobj_findregistered_retain(symbol* name) {
    auto& registry = lasting<Registry>();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.byName.find(name);
    return found != registry.byName.end() && retainIfAlive(found->second) ? found->second : nullptr;
}

status dictobj_release(dictionary* target) {
    return object_free(target);
}

}  // namespace lumo::velm
