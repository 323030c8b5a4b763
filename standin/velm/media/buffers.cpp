#include "media/buffers.h"

#include <exception>

#include "kernel/lasting.h"
#include "kernel/objects.h"
#include "media/downloads.h"
#include "media/search_path.h"

struct lumo::velm::buffer : object {
    standin::SampleStore* store;
    std::atomic<long>* buffersOfName;

    ~buffer() {
        if (--*buffersOfName == 0) store->assign({{}, 0, sys_getsr()});
    }
};

struct lumo::velm::buffer_ref : object {
    std::atomic<buffer*> face;
};

namespace standin {
namespace {

/// All that goes by one name. It lasts for good, so that a block can never be left with a freed buffer.
struct Named {
    SampleStore store;
    std::atomic<long> buffers = 0;
    velm::buffer* face = nullptr;  ///< What references give, whichever buffers of the name come and go.
};

struct Buffers {
    velm::velmclass* type = nullptr;
    std::map<const velm::symbol*, Named> byName;
};

velm::buffer* makeHandle(Named& named) {
    return instantiate<velm::buffer>(lasting<Buffers>().type, &named.store, &named.buffers);
}

Named& findOrAdd(const velm::symbol* name) {
    Named& named = lasting<Buffers>().byName[name];
    if (!named.face) named.face = makeHandle(named);
    return named;
}

void* makeBuffer(velm::symbol* /*className*/, long count, const velm::atom* atoms) {
    if (count < 1) return nullptr;
    Named& named = findOrAdd(velm::atom_getsym(atoms));
    if (named.buffers == 0) named.store.setSampleRate(velm::sys_getsr());
    ++named.buffers;
    return makeHandle(named);
}

template <class Source>
velm::status fill(velm::buffer* buffer, const Source& source) {
    try {
        buffer->store->assign(source());
        return velm::status_ok;
    } catch (const std::exception& error) {
        velm::object_error(buffer, "buffer~: %s", error.what());
        return velm::status_failed;
    }
}

void replace(velm::buffer* buffer, velm::symbol* file) {
    fill(buffer, [file] { return readSound(findInSearchPath(file->name).value_or(file->name)); });
}

velm::status setUrl(void* buffer, velm::object* /*attribute*/, long count, const velm::atom* atoms) {
    if (count < 1) return velm::status_failed;
    return fill(static_cast<velm::buffer*>(buffer),
                [atoms] { return readSound(Download(velm::atom_getsym(atoms)->name).file()); });
}

long useExternalSamples(velm::buffer* buffer, float* memory, long frames, long channels) {
    return buffer->store->offer(memory, frames, channels);
}

long returnExternalSamples(velm::buffer* buffer, const float* memory, long wait) {
    return buffer->store->giveBack(memory, wait != 0);
}

velm::buffer_info infoOf(const velm::buffer* buffer) {
    return buffer ? buffer->store->info() : velm::buffer_info{};
}

}  // namespace

SampleStore& storeOf(const velm::buffer* buffer) {
    return *buffer->store;
}

bool bufferExists(velm::symbol* name) {
    return findOrAdd(name).buffers > 0;
}

void registerBufferClass() {
    velm::velmclass* type =
        defineClass<velm::buffer>("buffer~",
                                  {{"set_external_sampleptr", velm::to_method(useExternalSamples)},
                                   {"return_external_samples", velm::to_method(returnExternalSamples)}},
                                  velm::to_method(makeBuffer));
    velm::class_addmethod(type, velm::to_method(replace), "replace", velm::takes_symbol);
    velm::class_addattr(type, velm::attr_offset_new("url", velm::gensym("symbol"), 0, nullptr, setUrl, 0));
    velm::class_register(velm::gensym("box"), type);
    lasting<Buffers>().type = type;
}

}  // namespace standin

namespace lumo::velm {

using namespace standin;

buffer_ref* buffer_ref_new(void* /*owner*/, symbol* name) {
    static velmclass* const type = defineClass<buffer_ref>("buffer_ref");
    return instantiate<buffer_ref>(type, findOrAdd(name).face);
}

void buffer_ref_set(buffer_ref* reference, symbol* name) {
    reference->face = findOrAdd(name).face;
}

long buffer_ref_exists(const buffer_ref* reference) {
    return buffer_ref_getobject(reference) != nullptr;
}

buffer* buffer_ref_getobject(const buffer_ref* reference) {
    if (!reference) return nullptr;
    buffer* face = reference->face;
    return *face->buffersOfName > 0 ? face : nullptr;
}

/// A reference looks its name up at every use, so there is nothing for it to learn.
status buffer_ref_notify(buffer_ref* /*reference*/, symbol* /*name_space*/, symbol* /*message*/,
                         void* /*sender*/, void* /*data*/) {
    return status_ok;
}

float* buffer_locksamples(buffer* target) {
    return target ? target->store->lock() : nullptr;
}

void buffer_unlocksamples(buffer* target) {
    if (target) target->store->unlock();
}

long buffer_getchannelcount(const buffer* source) {
    return infoOf(source).channels;
}

long buffer_getframecount(const buffer* source) {
    return infoOf(source).frames;
}

double buffer_getsamplerate(const buffer* source) {
    return infoOf(source).sample_rate;
}

status buffer_setdirty(buffer* target) {
    if (!target) return status_failed;
    target->store->markDirty();
    return status_ok;
}

status buffer_edit_begin(buffer* target) {
    if (!target) return status_failed;
    target->store->beginEdit();
    return status_ok;
}

status buffer_getinfo(const buffer* source, buffer_info* info) {
    *info = infoOf(source);
    return source ? status_ok : status_failed;
}

status buffer_edit_end(buffer* target, long changed) {
    if (!target) return status_failed;
    target->store->endEdit();
    return changed != 0 ? buffer_setdirty(target) : status_ok;
}

}  // namespace lumo::velm
