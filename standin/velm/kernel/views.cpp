/*
 * Makes view objects that carry one rectangle and a graphics object, and answers the host calls
 * that ask for them. Both calls go through `asView`, so an object of another class gives null or a
 * failure.
 */
#include "kernel/views.h"

#include "kernel/objects.h"

namespace standin {
namespace {

struct View : velm::object {
    velm::rectangle boxRectangle;
    Owned<> graphics;
};

// The class name is compared first, because the static cast itself checks nothing.
View* asView(velm::object* object) {
    return velm::object_classname_compare(object, velm::gensym("view")) ? static_cast<View*>(object)
                                                                        : nullptr;
}

}  // namespace

Owned<velm::object> makeView(const velm::rectangle& boxRectangle) {
    static velm::velmclass* const type = defineClass<View>("view");
    static velm::velmclass* const graphicsType = defineClass<velm::object>("graphics");
    return Owned<velm::object>(
        instantiate<View>(type, boxRectangle, Owned<>(velm::object_alloc(graphicsType))));
}

}  // namespace standin

namespace lumo::velm {

object* patcherview_get_jgraphics(object* view) {
    const auto* found = standin::asView(view);
    return found ? static_cast<object*>(found->graphics.get()) : nullptr;
}

// The box plays no part. `result` is written on failure as well, with an empty rectangle.
status jbox_get_rect_for_view(void* /*box*/, object* view, rectangle* result) {
    const auto* found = standin::asView(view);
    *result = found ? found->boxRectangle : rectangle{};
    return found ? status_ok : status_failed;
}

}  // namespace lumo::velm
