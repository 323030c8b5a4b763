#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "KIVO.h"
#include "host_binding.h"

/// A whole sound in memory, its channels interleaved.
struct DataLoaderData {
    KIVO::DataType format;
    std::variant<std::vector<float>, std::vector<double>> samples;

    char* memory();
    size_t sizeInBytes() const;
};

/// [main] Reads a sound file through the host: as doubles for `Float64`, otherwise as floats.
/// Null when it cannot be opened or read, or does not fit into memory.
std::unique_ptr<DataLoaderData> readSoundFile(velm::path_id folder, const char* name,
                                              KIVO::DataType::Type type);

/// [main] The same for a path, which is looked up in the host's search path.
std::unique_ptr<DataLoaderData> findAndReadSoundFile(const char* path, KIVO::DataType::Type type);
