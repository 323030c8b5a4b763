/*
 * Ties each external data reference of the core to a host object that supplies its samples. The
 * constructor makes one binding per reference, in the core's order, so that index i means the same
 * reference in mBindings and in the arrays that the block callbacks receive. At the start of a
 * block the buffers are bound and the loaders hand over their data; at its end the buffers are
 * unbound.
 */
#include "data_handler.h"

#include <algorithm>
#include <new>

#include "buffer_binding.h"
#include "helper_class.h"

namespace {

// A URL is set as the buffer's "url" attribute, and any other name is sent as a "replace" message.
void fillFromFile(velm::buffer* buffer, quon::symbol file) {
    if (!buffer) return;
    if (kivo_path_is_url(file.c_str())) {
        velm::object_attr_setsym(buffer, quon::symbol("url"), file);
    } else {
        const quon::atom name = file;
        velm::object_method_typed(buffer, quon::symbol("replace"), 1, &name, nullptr);
    }
}

}  // namespace

VelmExternalDataHandler::VelmExternalDataHandler(quon::object_base& owner, KIVO::CoreObject& core)
    : mCore(core) {
    kivo_bufferref_register();
    kivo_data_loader_register();
    for (int i = 0; i < static_cast<int>(core.getNumExternalDataRefs()); ++i) {
        mBindings.push_back(bind(owner, core.getExternalDataId(i), core.getExternalDataInfo(i)));
    }
    // Comes after the loop, because the callbacks walk mBindings without a lock and must not meet
    // it while it still grows.
    core.setExternalDataHandler(this);
}

VelmExternalDataHandler::~VelmExternalDataHandler() {
    // Detaches first, so that the core can't call into bindings that are being torn down.
    mCore.setExternalDataHandler(nullptr);
    // The box's own buffers go first, so that the references see which other buffers still show memory
    // that they lent.
    mHostBuffers.clear();
}

VelmExternalDataHandler::Binding VelmExternalDataHandler::bind(quon::object_base& owner, quon::symbol id,
                                                               const KIVO::ExternalDataInfo& info) {
    const bool hasFile = info.file && *info.file != '\0';
    Binding binding;
    if (info.type == KIVO::DataType::Type::Float32) {
        binding.bufferRef =
            newHostObject<_kivo_bufferref>(quon::k_sym_nobox, "kivo_bufferref", velm::gensym(id.c_str()));
        if (!binding.bufferRef) throw std::bad_alloc();
        // The next step finds the buffer through the reference, by name, so the buffer has to
        // exist before the file can go into it.
        addHostBuffer(id);
        if (hasFile) fillFromFile(velm::buffer_ref_getobject(binding.bufferRef->bufferRef), info.file);
        addNameAttribute(owner, id, binding.bufferRef.get());
    } else if (info.type == KIVO::DataType::Type::Float64 && hasFile) {
        binding.loader = newHostObject<_kivo_data_loader>(quon::k_sym_nobox, "kivo_data_loader", info.type);
        // A loader that couldn't be made leaves the binding empty and the callbacks pass over it,
        // whereas a missing buffer reference above ends the construction.
        if (binding.loader) kivo_data_loader_load(binding.loader.get(), info.file);
    }
    return binding;
}

void VelmExternalDataHandler::addHostBuffer(quon::symbol name) {
    const quon::atom argument = name;
    mHostBuffers.push_back(newHostObject(quon::k_sym_box, "buffer~", velm::gensym("buffer~"), 1, &argument));
}

void VelmExternalDataHandler::addNameAttribute(quon::object_base& owner, quon::symbol id,
                                               _kivo_bufferref* bufferRef) {
    // The handlers keep a plain pointer. It stays valid because mBufferNameAttributes is declared
    // after mBindings, and members are destroyed in reverse order, so the attributes go before the
    // references.
    const quon::setter rename = asListHandler([bufferRef](const quon::atoms& list) {
        if (!list.empty()) kivo_bufferref_setname(bufferRef, list[0].as_symbol());
    });
    const quon::getter name = [bufferRef] { return quon::atoms{kivo_bufferref_getname(bufferRef)}; };
    mBufferNameAttributes.push_back(std::make_unique<NameAttribute>(owner, id, id, rename, name));
}

void VelmExternalDataHandler::processBeginCallback(KIVO::DataRefIndex count,
                                                   const KIVO::ExternalDataRef* const* refs,
                                                   const UpdateFunction& update,
                                                   const ReleaseFunction& release) {
    // The smaller count rules: with 3 references and 2 bindings, only indices 0 and 1 are visited.
    for (KIVO::DataRefIndex i = 0; i < std::min(count, std::ssize(mBindings)); ++i) {
        const auto& [bufferRef, loader] = mBindings[i];
        if (bufferRef) KIVO::DataRefBindVelmBuffer(i, refs[i], bufferRef.get(), update, release);
        if (loader) KIVO::DataLoaderHandoffData(i, refs[i], loader.get(), update, release);
    }
}

void VelmExternalDataHandler::processEndCallback(KIVO::DataRefIndex count,
                                                 const KIVO::ExternalDataRef* const* refs) {
    for (KIVO::DataRefIndex i = 0; i < std::min(count, std::ssize(mBindings)); ++i) {
        if (mBindings[i].bufferRef) KIVO::DataRefUnbindVelmBuffer(refs[i], mBindings[i].bufferRef.get());
    }
}
