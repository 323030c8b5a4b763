/*
 * Loads a whole sound by sending messages to a host "jsoundfile" object. A path is first resolved
 * to a folder and a file name; the object then opens the file, reports its channels, length and
 * rate, delivers the samples in one read and is closed. A failed lookup, open or read yields null,
 * never a partial sound.
 */
#include "sound_file_reader.h"

#include <array>
#include <new>
#include <utility>

#include "helper_class.h"

namespace {

using Type = KIVO::DataType::Type;
using velm::four_characters;

constexpr std::array kSoundFileTypes{
    four_characters("AIFF"), four_characters("AIFC"), four_characters("ULAW"), four_characters("WAVE"),
    four_characters("FLAC"), four_characters("Sd2f"), four_characters("QQQQ"), four_characters("BINA"),
    four_characters("NxTS"), four_characters("Mp3 "), four_characters("DATA"), four_characters("M4a "),
    four_characters("CAF "), four_characters("wv64")};

// The reply is taken as a `long`, so even the sample rate arrives as a whole number.
template <typename... Arguments>
long ask(void* reader, const char* method, Arguments... arguments) {
    return velm::call_method<long>(reader, velm::gensym(method), arguments...);
}

/// A damaged header can claim any size.
bool isPossibleSize(long frames, long channels) {
    // Dividing avoids the overflow that `frames * channels` could cause, and zero channels are
    // rejected before the division. Doubles are the larger sample type, so the limit covers floats
    // too. Zero frames pass and give an empty sound.
    return frames >= 0 && channels > 0 &&
           static_cast<size_t>(frames) <= std::vector<double>().max_size() / static_cast<size_t>(channels);
}

// Catching the failed allocation here lets `readSoundFile` still reach its "close". For `Float64`
// the floats and their double copy exist together for a while.
std::unique_ptr<DataLoaderData> readOpenFile(void* reader, Type type) try {
    const long channels = ask(reader, "getchannelcount");
    const long frames = ask(reader, "getlength");
    const auto sampleRate = static_cast<double>(ask(reader, "getsr"));
    if (!isPossibleSize(frames, channels)) return nullptr;

    std::vector<float> floats(frames * channels);
    if (ask(reader, "readfloats", floats.data(), 0, frames, channels) != velm::status_ok) return nullptr;

    auto sound = std::make_unique<DataLoaderData>();
    // Any type but `Float64` is recorded as `Float32`, so that `format` matches what `samples`
    // holds.
    sound->format = {type == Type::Float64 ? type : Type::Float32, static_cast<size_t>(channels), sampleRate};
    if (type == Type::Float64) {
        sound->samples = std::vector<double>(floats.begin(), floats.end());
    } else {
        sound->samples = std::move(floats);
    }
    return sound;
} catch (const std::bad_alloc&) {
    return nullptr;
}

}  // namespace

char* DataLoaderData::memory() {
    return std::visit([](auto& values) { return reinterpret_cast<char*>(values.data()); }, samples);
}

size_t DataLoaderData::sizeInBytes() const {
    // Two channels of 100 float frames give 200 * 4 = 800 bytes. `sizeof` does not evaluate
    // `values[0]`, so an empty sound gives 0.
    return std::visit([](const auto& values) { return values.size() * sizeof(values[0]); }, samples);
}

std::unique_ptr<DataLoaderData> readSoundFile(velm::path_id folder, const char* name, Type type) {
    const auto reader = newHostObject(quon::k_sym_nobox, "jsoundfile");
    if (!reader || ask(reader.get(), "open", folder, name) != velm::status_ok) return nullptr;
    auto sound = readOpenFile(reader.get(), type);
    ask(reader.get(), "close");
    return sound;
}

std::unique_ptr<DataLoaderData> findAndReadSoundFile(const char* path, Type type) {
    std::array<char, velm::max_path_size> located{};
    std::array<char, velm::max_path_size> name{};
    velm::strncpy_zero(located.data(), path, velm::max_path_size);

    velm::path_id folder = 0;
    velm::file_type fileType = 0;
    // The order matters: each step needs the one before, and the last replaces `folder` with that
    // of the absolute path.
    const bool found =
        velm::locatefile_extended(located.data(), &folder, &fileType, kSoundFileTypes.data(),
                                  kSoundFileTypes.size()) == velm::status_ok &&
        velm::path_toabsolutesystempath(folder, located.data(), located.data()) == velm::status_ok &&
        velm::path_frompathname(located.data(), &folder, name.data()) == velm::status_ok;
    return found ? readSoundFile(folder, name.data(), type) : nullptr;
}
