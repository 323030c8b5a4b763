/*
 * Interns texts: equal texts give the same symbol, so symbols can be compared by address. A fixed
 * table of buckets holds linked entries that are never freed, which lets lookups run without a
 * lock from any thread.
 */
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "velm_api.h"

namespace lumo::velm {
namespace {

struct Entry {
    std::string text;
    symbol record;
    Entry* next;
};

/// Entries are only ever put at the head of a bucket, so that readers need no lock.
constinit std::array<std::atomic<Entry*>, 4096> buckets{};

symbol* find(Entry* entry, std::string_view text) {
    while (entry && entry->text != text) entry = entry->next;
    return entry ? &entry->record : nullptr;
}

}  // namespace

symbol* gensym(const char* text) {
    const std::string_view name = text ? text : "";
    auto& bucket = buckets[std::hash<std::string_view>{}(name) % buckets.size()];
    Entry* head = bucket.load();
    if (symbol* known = find(head, name)) return known;

    auto entry = std::make_unique<Entry>(Entry{std::string(name), {}, head});
    // Points into the entry's own text, so it is set only once the entry has its final address.
    entry->record.name = entry->text.c_str();
    // On failure the current head is written to the entry's next, and the search runs again: if
    // another thread has added the same text, its symbol wins and this entry is freed.
    while (!bucket.compare_exchange_weak(entry->next, entry.get())) {
        if (symbol* known = find(entry->next, name)) return known;
    }
    return &entry.release()->record;
}

symbol* gensym_tr(const char* text) {
    return gensym(text);
}

}  // namespace lumo::velm
