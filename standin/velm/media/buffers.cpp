#include "media/buffers.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

#include "kernel/lasting.h"
#include "kernel/objects.h"
#include "kernel/scheduling.h"
#include "kernel/signal_chain.h"
#include "kernel/task_queue.h"
#include "media/downloads.h"
#include "media/search_path.h"

namespace standin {
struct Named;
}  // namespace standin

/// One `buffer~`. It is freed with its box, and whoever kept its address beyond the block that looked it up
/// is left with freed memory, as in Velm.
struct lumo::velm::buffer : object {
    standin::Named* named;
    /// [main] What "url" asked for last.
    standin::BackgroundDownload download{
        [this](symbol*, std::unique_ptr<standin::Download> file, const std::string& failure) {
            arrived(file.get(), failure);
        }};

    ~buffer();

    /// [main] Takes the sound of a download, or tells why there is none.
    void arrived(const standin::Download* file, const std::string& failure);
};

struct lumo::velm::buffer_ref : object {
    std::atomic<standin::Named*> named;
};

namespace standin {

/// All that goes by one name. It lasts for good; the buffers of the name come and go.
struct Named {
    SampleStore store;
    std::vector<velm::buffer*> buffers;          ///< [main]
    std::atomic<velm::buffer*> shown = nullptr;  ///< What references give: the oldest of them.
};

namespace {

struct Buffers {
    velm::velmclass* type = nullptr;
    std::map<const velm::symbol*, Named> byName;
};

Named& findOrAdd(const velm::symbol* name) {
    return lasting<Buffers>().byName[name];
}

void* makeBuffer(velm::symbol* /*className*/, long count, const velm::atom* atoms) {
    if (count < 1) return nullptr;
    Named& named = findOrAdd(velm::atom_getsym(atoms));
    if (named.buffers.empty()) named.store.setSampleRate(velm::sys_getsr());
    auto* made = instantiate<velm::buffer>(lasting<Buffers>().type, &named);
    named.buffers.push_back(made);
    named.shown = named.buffers.front();
    return made;
}

template <class Source>
velm::status fill(velm::buffer* buffer, const Source& source) {
    try {
        buffer->named->store.assign(source());
        return velm::status_ok;
    } catch (const std::exception& error) {
        velm::object_error(buffer, "buffer~: %s", error.what());
        return velm::status_failed;
    }
}

void replace(velm::buffer* buffer, velm::symbol* file) {
    fill(buffer, [file] { return readSound(findInSearchPath(file->name).value_or(file->name)); });
}

/// The sound follows once it has arrived; a later URL replaces one that is still on its way.
velm::status setUrl(void* buffer, velm::object* /*attribute*/, long count, const velm::atom* atoms) {
    if (count < 1) return velm::status_failed;
    static_cast<velm::buffer*>(buffer)->download.start(velm::atom_getsym(atoms));
    return velm::status_ok;
}

long useExternalSamples(velm::buffer* buffer, float* memory, long frames, long channels) {
    return buffer->named->store.offer(memory, frames, channels);
}

velm::buffer_info infoOf(const velm::buffer* buffer) {
    return buffer ? buffer->named->store.info() : velm::buffer_info{};
}

}  // namespace

SampleStore& storeOf(const velm::buffer* buffer) {
    return buffer->named->store;
}

bool bufferExists(velm::symbol* name) {
    return !findOrAdd(name).buffers.empty();
}

void registerBufferClass() {
    velm::velmclass* type = defineClass<velm::buffer>(
        "buffer~", {{"set_external_sampleptr", velm::to_method(useExternalSamples)}},
        velm::to_method(makeBuffer));
    velm::class_addmethod(type, velm::to_method(replace), "replace", velm::takes_symbol);
    velm::class_addattr(type, velm::attr_offset_new("url", velm::gensym("symbol"), 0, nullptr, setUrl, 0));
    velm::class_register(velm::gensym("box"), type);
    lasting<Buffers>().type = type;
}

}  // namespace standin

lumo::velm::buffer::~buffer() {
    // Nothing that it fetches reaches the buffer from now on.
    download.stop();
    std::erase(named->buffers, this);
    named->shown = named->buffers.empty() ? nullptr : named->buffers.front();
    // A block that looked this buffer up may use it until it ends, and no longer.
    standin::chain::awaitBlockEnd();
    standin::schedulerTasks().awaitRunEnd();
    if (named->buffers.empty()) named->store.clear(sys_getsr());
}

void lumo::velm::buffer::arrived(const standin::Download* file, const std::string& failure) {
    if (!file) return object_error(this, "buffer~: %s", failure.c_str());
    standin::fill(this, [file] { return standin::readSound(file->file()); });
}

namespace lumo::velm {

using namespace standin;

buffer_ref* buffer_ref_new(void* /*owner*/, symbol* name) {
    static velmclass* const type = defineClass<buffer_ref>("buffer_ref");
    return instantiate<buffer_ref>(type, &findOrAdd(name));
}

void buffer_ref_set(buffer_ref* reference, symbol* name) {
    reference->named = &findOrAdd(name);
}

long buffer_ref_exists(const buffer_ref* reference) {
    return buffer_ref_getobject(reference) != nullptr;
}

buffer* buffer_ref_getobject(const buffer_ref* reference) {
    return reference ? reference->named.load()->shown.load() : nullptr;
}

/// A reference looks its name up at every use, so there is nothing for it to learn.
status buffer_ref_notify(buffer_ref* /*reference*/, symbol* /*name_space*/, symbol* /*message*/,
                         void* /*sender*/, void* /*data*/) {
    return status_ok;
}

float* buffer_locksamples(buffer* target) {
    return target ? target->named->store.lock() : nullptr;
}

void buffer_unlocksamples(buffer* target) {
    if (target) target->named->store.unlock();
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
    target->named->store.markDirty();
    return status_ok;
}

status buffer_edit_begin(buffer* target) {
    if (!target) return status_failed;
    target->named->store.beginEdit();
    return status_ok;
}

status buffer_getinfo(const buffer* source, buffer_info* info) {
    *info = infoOf(source);
    return source ? status_ok : status_failed;
}

status buffer_edit_end(buffer* target, long changed) {
    if (!target) return status_failed;
    target->named->store.endEdit();
    return changed != 0 ? buffer_setdirty(target) : status_ok;
}

}  // namespace lumo::velm
