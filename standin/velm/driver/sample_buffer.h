#pragma once

#include <string>

#include "kernel/values.h"
#include "media/sound_file.h"

namespace standin {

/// [main] A `buffer~`, freed with this handle. It shares its samples with every other of its name.
/// Whatever changes or reads them waits until no block has them locked.
class SampleBuffer {
public:
    explicit SampleBuffer(const std::string& name);
    SampleBuffer(const std::string& name, Sound sound);

    /// Puts new samples, at a new address, in place of the old.
    void assign(Sound sound);

    /// Keeps the samples that fit and adds zeros. Samples that do not grow keep their address.
    void resize(long frames, long channels);
    void setSampleRate(double rate);

    /// Leaves the buffers of the old name for those of the new. It brings its samples if it is the first.
    void rename(const std::string& name);

    Sound read() const;

    /// How often the samples have been marked as written to.
    long timesDirtied() const;

    velm::buffer* object() const { return buffer_.get(); }

private:
    Owned<velm::buffer> buffer_;
};

}  // namespace standin
