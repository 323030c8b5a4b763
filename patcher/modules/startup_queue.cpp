/*
 * Partitions each range in place around its last key, which lands at `front - 1` and is left out
 * of both recursions.
 */
#include "modules/startup_queue.h"

#include <utility>

namespace KIVO::voice {

void StartupQueue::listquicksort(listbase<size_t>& keys, listbase<size_t>& carried, std::int64_t first,
                                 std::int64_t last, bool ascending) {
    if (first >= last) return;
    const size_t pivot = keys[last];
    std::int64_t front = first;  // the pivot is the last to join those in front
    for (std::int64_t i = first; i <= last; ++i) {
        if (ascending ? keys[i] > pivot : keys[i] < pivot) continue;
        std::swap(keys[front], keys[i]);
        std::swap(carried[front], carried[i]);
        ++front;
    }
    // When the pivot is the smallest key, `front - 2` is `first - 1`, which may be -1, so the
    // bounds are signed.
    listquicksort(keys, carried, first, front - 2, ascending);
    listquicksort(keys, carried, front, last, ascending);
}

}  // namespace KIVO::voice
