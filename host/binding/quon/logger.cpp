/*
 * Collects the pieces of a line in a stream kept per thread and per logger id. The line ending
 * takes the text out, writes it to a standard stream and, if the host can be reached, to its
 * console.
 */
#include "quon/logger.h"

#include <atomic>
#include <iostream>
#include <map>
#include <sstream>

namespace lumo::quon {
namespace {

std::atomic<std::uint64_t> next_id{0};

/// The calling thread's unfinished lines, by logger.
std::map<std::uint64_t, std::ostringstream>& open_lines() {
    thread_local std::map<std::uint64_t, std::ostringstream> lines;
    return lines;
}

void write_to_console(logger::level severity, const void* owner, const char* text) {
    switch (severity) {
        case logger::level::post: return velm::object_post(owner, "%s", text);
        case logger::level::warning: return velm::object_warn(owner, "%s", text);
        case logger::level::error: return velm::object_error(owner, "%s", text);
    }
}

}  // namespace

logger::logger(const object_base& owner, level severity) : owner_(owner), level_(severity), id_(next_id++) {}

// The lookup creates the stream on first use, so a line needs no explicit start.
std::ostream& logger::line() const {
    return open_lines()[id_];
}

logger& logger::operator<<(logger_line_ending) {
    const std::string text = open_lines()[id_].str();
    // Dropping the entry makes this thread's next piece begin an empty line; the text was copied
    // beforehand.
    open_lines().erase(id_);

    (level_ == level::post ? std::cout : std::cerr) << text + '\n' << std::flush;
    if (owner_.initialised() || k_sym_velm.bound()) {
        write_to_console(level_, owner_.host_object(), text.c_str());
    }
    return *this;
}

}  // namespace lumo::quon
