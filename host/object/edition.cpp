/*
 * Reads the edition from the answers of the patcher bound to "#P"; both flags stay false when none
 * is bound.
 */
#include "edition.h"

#include "host_binding.h"

Edition Edition::ofNewBox() {
    velm::object* patcher = quon::symbol("#P").bound();
    if (!patcher) return {};

    const bool isInStave = velm::call_method(patcher, quon::symbol("isinstave")) != 0;
    velm::object* device = nullptr;
    velm::call_method(patcher, quon::symbol("getplugdevice"), &device);
    return {isInStave, device && velm::object_classname(device) == velm::gensym("zko_device")};
}
