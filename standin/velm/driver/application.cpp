/*
 * Makes the objects that a host offers to plug-ins: the application, the patcher around a box, and
 * the classes they look up by name. The two makers define their class on the first call, keep it
 * in a local static, and return an instance that the caller owns.
 */
#include "driver/application.h"

#include <mutex>

#include "kernel/attributes.h"
#include "kernel/objects.h"
#include "media/buffers.h"
#include "media/downloads.h"
#include "media/sound_file.h"

namespace standin {
namespace {

struct Patcher : velm::object {
    bool isInDaw;
    Owned<> device;
};

long isInDaw(Patcher* patcher) {
    return patcher->isInDaw;
}

void getDevice(Patcher* patcher, void** device) {
    // Without a device the caller's pointer is left untouched, so it must hold a known value
    // beforehand.
    if (patcher->device) *device = patcher->device.get();
}

velm::velmclass* defineApplicationClass() {
    velm::velmclass* type = defineClass<velm::object>("velm");
    addStoredAttribute(type, "islib", "long");
    return type;
}

}  // namespace

void registerHostClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerBufferClass();
        registerSoundFileClass();
        registerRemoteResourceClass();
        registerMatrixAttributeClasses();
    });
}

Owned<> makeApplication(bool isLibrary) {
    static velm::velmclass* const type = defineApplicationClass();
    Owned<> application(velm::object_alloc(type));
    velm::object_attr_setlong(application.get(), velm::gensym("islib"), isLibrary);
    return application;
}

Owned<> makePatcher(bool inDaw, const std::string& deviceClass) {
    static velm::velmclass* const type = defineClass<Patcher>(
        "patcher", {{"isinstave", velm::to_method(isInDaw)}, {"getplugdevice", velm::to_method(getDevice)}});
    Owned<> device;
    if (inDaw && !deviceClass.empty()) {
        // The device is a plain object that is given no methods here; what it carries is the name
        // of its class.
        device.reset(velm::object_alloc(defineClass<velm::object>(deviceClass.c_str())));
    }
    // Outside the DAW the device is still empty, which getDevice() tests for.
    return Owned<>(instantiate<Patcher>(type, inDaw, std::move(device)));
}

}  // namespace standin
