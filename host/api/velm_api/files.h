#pragma once

#include "velm_api/records.h"

namespace lumo::velm {

/// Names a folder for as long as the process lasts; 0 names none.
using path_id = std::int16_t;

/// Four characters, the first in the highest byte.
using file_type = std::uint32_t;

constexpr file_type four_characters(const char (&text)[5]) {
    file_type type = 0;
    for (int i = 0; i < 4; ++i) type = type << 8 | static_cast<unsigned char>(text[i]);
    return type;
}

/// Nanoseconds since 1970.
using file_date = std::uint64_t;

/// The bytes that every text written by a call below has room for, the closing zero included.
constexpr long max_path_size = 2048;

constexpr long typelist_patchers = 1;
constexpr long typelist_externals = 2;
constexpr short max_typelist_size = 16;

/// [any] The file types of a kind. `types` has room for `max_typelist_size`.
VELM_API void typelist_make(file_type* types, long kind, short* count);

/// [main] Finds a file or folder (type "fold") of one of the types, or of any when `count` is 0, by an
/// absolute path or in the search path. An external is also found without its ending. On success `name`
/// becomes its bare name and `*path` the folder that holds it; on failure nothing is written.
VELM_API status locatefile_extended(char* name, path_id* path, file_type* type, const file_type* types,
                                    short count);

/// [main] The id of the folder `name` in `path`; with an empty name, `path` itself.
VELM_API status path_getpath(path_id path, const char* name, path_id* folder);

/// [main] Splits the path of an existing file into folder and name. A folder gives its id and no name.
VELM_API status path_frompathname(const char* full_path, path_id* path, char* name);

/// [main] The absolute path of `name` in `path`; of the folder itself for an empty name. `result` may be
/// `name`. On failure it is not written.
VELM_API status path_toabsolutesystempath(path_id path, const char* name, char* result);

/// [main] A path in the host's own form, with "/" between its names. `style` and `type` are not read.
VELM_API status path_nameconform(const char* source, char* result, long style, long type);

/// [main]
VELM_API status path_createfolder(path_id path, const char* name, path_id* folder);

/// [main] When a folder, or a file in it, was last changed.
VELM_API status path_getmoddate(path_id path, file_date* date);
VELM_API status path_getfilemoddate(const char* name, path_id path, file_date* date);

// Two classes in "nobox", made without arguments and used on the main thread through direct calls.
//
// "jsoundfile" reads a sound file:
//   "open"(path_id, const char* name) -> status;  "close"()
//   "getchannelcount"(), "getlength"() in frames, "getsr"() -> long
//   "readfloats"(float* interleaved, long first_frame, long frames, long channels) -> status
//
// "remote_resource" downloads into a temporary file, which lasts until its next download or its end:
//   "download"(symbol* url); later its clients hear "complete" or "error", on the main thread, and may ask
//   "geturl"() -> symbol*,  "filename"() -> symbol* or null,  "vol"() -> path_id or -1

}  // namespace lumo::velm
