/*
 * Collects the lines that boxes hand to binbuf_insert and plays them back as messages. store makes
 * the buffer reachable as "_preset" only while the box handles "preset", and recall later takes
 * each line apart and sends it to inlet 0.
 */
#include "driver/preset_buffer.h"

#include "kernel/objects.h"

namespace standin {

struct PresetBuffer::Lines : velm::object {
    std::vector<OwnedAtoms> all = {};
};

PresetBuffer::PresetBuffer() {
    static velm::velmclass* const type = defineClass<Lines>("preset_buffer");
    lines_.reset(instantiate<Lines>(type));
}

void PresetBuffer::store(Box& box) {
    const ScopedBinding binding("_preset", lines_.get());
    box.send("preset");
}

void PresetBuffer::recall() const {
    // For a line of box, class name, "set" and 5, the box gets "set" with 5. A line of exactly
    // three atoms sends its selector without arguments; shorter ones are skipped.
    constexpr long kLeadingAtoms = 3;
    for (const OwnedAtoms& line : lines()) {
        const Atoms& atoms = line.atoms;
        if (std::ssize(atoms) < kLeadingAtoms) continue;
        sendToInlet(velm::atom_getobj(&atoms[0]), 0, velm::atom_getsym(&atoms[2]),
                    {atoms.begin() + kLeadingAtoms, atoms.end()});
    }
}

const std::vector<OwnedAtoms>& PresetBuffer::lines() const {
    return lines_->all;
}

}  // namespace standin

namespace lumo::velm {

void binbuf_insert(void* preset_buffer, symbol* selector, short count, const atom* atoms) {
    standin::OwnedAtoms line(count, atoms);
    if (!object_classname_compare(preset_buffer, gensym("preset_buffer"))) return;
    // A selector goes in front of the atoms, whereas recall looks for the box in the first atom.
    if (selector) line.atoms.insert(line.atoms.begin(), selector);
    static_cast<standin::PresetBuffer::Lines*>(preset_buffer)->all.push_back(std::move(line));
}

}  // namespace lumo::velm
