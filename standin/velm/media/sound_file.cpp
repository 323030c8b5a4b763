#include "media/sound_file.h"

#include <sndfile.hh>
#include <stdexcept>

#include "kernel/objects.h"
#include "media/paths.h"

namespace standin {
namespace {

struct SoundFile : velm::object {
    SndfileHandle file = {};
};

velm::status openFile(SoundFile* self, long path, const char* name) {
    self->file = {};
    const auto folder = folderOf(static_cast<velm::path_id>(path));
    if (!folder || !name) return velm::status_failed;
    SndfileHandle file((*folder / name).string());
    if (!file.rawHandle()) return velm::status_failed;
    self->file = file;
    return velm::status_ok;
}

void closeFile(SoundFile* self) {
    self->file = {};
}

long channelCount(SoundFile* self) {
    return self->file.channels();
}

long length(SoundFile* self) {
    return self->file.frames();
}

long sampleRate(SoundFile* self) {
    return self->file.samplerate();
}

velm::status readFloats(SoundFile* self, float* samples, long first, long frames, long channels) {
    SndfileHandle& file = self->file;
    const bool read = file && channels == file.channels() && file.seek(first, SEEK_SET) == first &&
                      file.readf(samples, frames) == frames;
    return read ? velm::status_ok : velm::status_failed;
}

void* makeSoundFile() {
    return instantiate<SoundFile>(velm::class_findbyname(velm::gensym("nobox"), velm::gensym("jsoundfile")));
}

}  // namespace

Sound readSound(const std::filesystem::path& file) {
    SndfileHandle reader(file.string());
    if (!reader.rawHandle()) throw std::runtime_error(file.string() + ": " + reader.strError());

    // The length in a file's header may be wrong, so memory grows only with what has been read.
    Sound sound{{}, reader.channels(), static_cast<double>(reader.samplerate())};
    std::vector<float> piece(4096 * sound.channels);
    while (const sf_count_t count = reader.read(piece.data(), std::ssize(piece))) {
        sound.samples.insert(sound.samples.end(), piece.begin(), piece.begin() + count);
    }
    if (reader.error() != SF_ERR_NO_ERROR) throw std::runtime_error(file.string() + ": " + reader.strError());
    return sound;
}

void registerSoundFileClass() {
    using velm::to_method;
    const DirectMethods methods = {
        {"open", to_method(openFile)},    {"close", to_method(closeFile)},
        {"getlength", to_method(length)}, {"getchannelcount", to_method(channelCount)},
        {"getsr", to_method(sampleRate)}, {"readfloats", to_method(readFloats)},
    };
    velm::class_register(velm::gensym("nobox"),
                         defineClass<SoundFile>("jsoundfile", methods, to_method(makeSoundFile)));
}

}  // namespace standin
