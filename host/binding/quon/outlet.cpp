/*
 * Creates the host's outlet and sends lists through it, choosing the host call by the first atom.
 */
#include "quon/outlet.h"

#include "quon/error.h"
#include "quon/short_count.h"

namespace lumo::quon {

outlet_base::outlet_base(object_base& owner, std::string text, std::string type)
    : port(owner, std::move(text), std::move(type)) {
    owner.enter(*this);
}

velm::outlet* outlet_base::create() {
    host_outlet_ = velm::outlet_new(owner().host_object(), type().empty() ? nullptr : type().c_str());
    return host_outlet_;
}

void outlet_base::send_now(const atoms& list) const {
    if (list.empty()) return;
    if (list.size() > most_atoms_in_short_count) {
        return post_error(owner().host_object(), too_many_atoms_text);
    }

    // The size check above makes this cast lossless. For the list "set 1 2", "set" becomes the
    // message name and the count passed is 2; a lone "bang" goes out with 0 and null.
    const auto count = static_cast<short>(list.size());
    if (list[0].is_number()) return velm::outlet_list(host_outlet_, nullptr, count, list.data());
    velm::outlet_anything(host_outlet_, list[0].as_symbol(), static_cast<short>(count - 1),
                          count > 1 ? list.data() + 1 : nullptr);
}

}  // namespace lumo::quon
