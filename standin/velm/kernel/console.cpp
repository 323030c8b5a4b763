/*
 * Formats what plug-ins post, warn or report as errors and keeps it, with its level and owner, in
 * one list for the whole process. Taking the lines empties the list, which makes room for new
 * ones.
 */
#include "kernel/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "kernel/lasting.h"
#include "velm_api.h"

namespace standin {
namespace {

/// A plug-in that warns in every block must not fill the memory.
constexpr size_t kMaxLines = 1000;

struct Console {
    std::mutex mutex;
    std::vector<ConsoleLine> lines;
};

void write(ConsoleLine::Level level, const void* owner, const char* format, va_list values) {
    char* text = nullptr;
    // Formatted before the lock is taken, so other threads wait only while the line is stored. On
    // failure there is no text to keep or to free, and the line is dropped.
    if (vasprintf(&text, format, values) < 0) return;
    auto& console = lasting<Console>();
    const std::lock_guard lock(console.mutex);
    // The text is copied into the line, so the buffer can be freed next. Once 1000 lines are held,
    // later ones are discarded.
    if (console.lines.size() < kMaxLines) console.lines.push_back({level, text, owner});
    std::free(text);
}

}  // namespace

std::vector<ConsoleLine> takeConsoleLines() {
    auto& console = lasting<Console>();
    const std::lock_guard lock(console.mutex);
    return std::exchange(console.lines, {});
}

}  // namespace standin

namespace lumo::velm {

using standin::ConsoleLine;

void object_post(const void* owner, const char* format, ...) {
    va_list values;
    va_start(values, format);
    standin::write(ConsoleLine::Post, owner, format, values);
    va_end(values);
}

void object_warn(const void* owner, const char* format, ...) {
    va_list values;
    va_start(values, format);
    standin::write(ConsoleLine::Warning, owner, format, values);
    va_end(values);
}

void object_error(const void* owner, const char* format, ...) {
    va_list values;
    va_start(values, format);
    standin::write(ConsoleLine::Error, owner, format, values);
    va_end(values);
}

}  // namespace lumo::velm
