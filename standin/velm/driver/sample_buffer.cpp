/*
 * Wraps a `buffer~` object and hands work on its samples to the store that storeOf finds for it.
 * Only rename works differently, as it replaces the object itself.
 */
#include "driver/sample_buffer.h"

#include <stdexcept>

#include "media/buffers.h"

namespace standin {

SampleBuffer::SampleBuffer(const std::string& name) {
    velm::symbol* className = velm::gensym("buffer~");
    const Atom argument(name);
    buffer_.reset(static_cast<velm::buffer*>(
        velm::new_object(velm::gensym("box"), className, className, 1, &argument)));
    if (!buffer_) throw std::runtime_error("a buffer needs a host");
}

// The delegated constructor has finished before assign runs, so the buffer is freed if assign
// throws.
SampleBuffer::SampleBuffer(const std::string& name, Sound sound) : SampleBuffer(name) {
    assign(std::move(sound));
}

void SampleBuffer::assign(Sound sound) {
    storeOf(object()).assign(std::move(sound));
}

void SampleBuffer::resize(long frames, long channels) {
    storeOf(object()).resize(frames, channels);
}

void SampleBuffer::setSampleRate(double rate) {
    storeOf(object()).setSampleRate(rate);
}

// The new buffer is complete before the assignment lets go of the old one, so read() still reaches
// the old samples. If the new name is already in use, its samples stay and the old ones are not
// brought along.
void SampleBuffer::rename(const std::string& name) {
    *this = bufferExists(intern(name)) ? SampleBuffer(name) : SampleBuffer(name, read());
}

Sound SampleBuffer::read() const {
    return storeOf(object()).read();
}

long SampleBuffer::timesDirtied() const {
    return storeOf(object()).timesDirtied();
}

}  // namespace standin
