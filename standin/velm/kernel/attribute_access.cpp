/*
 * Reads, writes and announces the attributes of objects. Gets and sets find the attribute by name
 * in the object's class, then call its getter or setter, or else use the value stored in the
 * object's state. A touch reads the attribute at once on the calling thread, marks it and sets a
 * qelem, from which announceTouches sends the notifications. prepareTouches must have run on the
 * object before its first touch. Arguments that begin with "@" pass through the same set function.
 */
#include <algorithm>
#include <mutex>
#include <thread>

#include "kernel/attributes.h"
#include "kernel/objects.h"

namespace standin {
namespace {

// One lock for the stored values of all objects. It is not held while a getter or setter runs, so
// these may call the functions here themselves.
constinit std::mutex storedValuesMutex;

Attribute* attributeOf(const void* object, const velm::symbol* name) {
    return object ? findAttribute(&classOf(object), name) : nullptr;
}

void announceTouches(void* object) {
    for (const auto& [name, attribute] : classOf(object).attributes) {
        // The exchange clears the mark before notifying, so a touch that arrives during the
        // notification is kept for the next run. Several touches before one run lead to a single
        // notification.
        if (stateOf(object).touched[attribute->index].exchange(false)) {
            velm::object_notify(object, velm::gensym("attr_modified"), attribute);
        }
    }
}

velm::status setOne(void* object, velm::symbol* name, const Atom& value) {
    return velm::object_attr_setvalueof(object, name, 1, &value);
}

/// Holds a flag that threads take in turn. Only touches and the tests that ask what they read take it.
class Claim {
public:
    explicit Claim(std::atomic<bool>& flag) : flag_(flag) {
        while (flag_.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    ~Claim() { flag_.store(false, std::memory_order_release); }

private:
    std::atomic<bool>& flag_;
};

/// As a listener such as an inspector would, on the touching thread. It lends the getter no atoms, as Velm
/// promises none: the getter makes its own array, which the listener frees with the objects in it.
void readOnTouch(void* object, Attribute* attribute, ObjectState::ReadOnTouch& read) {
    // The flag stays claimed while the getter runs. A getter must therefore not touch its own
    // attribute, or it would wait for itself.
    const Claim claim(read.busy);
    velm::atom* atoms = nullptr;
    long count = 0;
    // Without a getter the count becomes 0: a touch does not read stored values.
    const bool ok =
        attribute->getter ? attribute->getter(object, attribute, &count, &atoms) == velm::status_ok : false;
    read.count = ok && atoms ? count : 0;
    // The loop covers all atoms, not just those that are kept, so that objects beyond kMostAtoms
    // are freed too.
    for (long i = 0; i < read.count; ++i) {
        if (atoms[i].type == velm::atom_object) {
            velm::object_free(velm::atom_getobj(&atoms[i]));
        } else if (i < ObjectState::ReadOnTouch::kMostAtoms) {
            read.atoms[i] = atoms[i];
        }
    }
    velm::sysmem_freeptr(atoms);
}

bool namesAttribute(const velm::atom& atom) {
    // Numbers and objects yield the empty symbol here, so they count as values and not as names.
    return velm::atom_getsym(&atom)->name[0] == '@';
}

}  // namespace

std::optional<OwnedAtoms> readAttribute(void* object, velm::symbol* name) {
    long count = 0;
    velm::atom* atoms = nullptr;
    // A getter that fails must leave no array behind, as nothing is freed on this path.
    if (velm::object_attr_getvalueof(object, name, &count, &atoms) != velm::status_ok) return std::nullopt;
    OwnedAtoms value(count, atoms);
    velm::sysmem_freeptr(atoms);
    return value;
}

void prepareTouches(void* object) {
    const size_t attributes = classOf(object).attributes.size();
    if (attributes == 0) return;
    ObjectState& state = stateOf(object);
    // Atomics cannot be moved, so the vector cannot grow later and is built at its full size.
    // `attribute->index` selects the slot, which means that the class needs all its attributes by
    // now.
    state.touched = std::vector<std::atomic<bool>>(attributes);
    state.readOnTouch = std::vector<ObjectState::ReadOnTouch>(attributes);
    state.announcer.reset(velm::qelem_new(object, announceTouches));
}

Atoms valueReadOnTouch(void* object, velm::symbol* name) {
    const Attribute* attribute = attributeOf(object, name);
    // The slots are missing if prepareTouches has not made them; the result is then empty, as for
    // an unknown name.
    if (!attribute || stateOf(object).readOnTouch.empty()) return {};
    ObjectState::ReadOnTouch& read = stateOf(object).readOnTouch[attribute->index];
    const Claim claim(read.busy);
    // The count is that of the whole value and may exceed the atoms that were kept.
    const long kept = std::min(read.count, ObjectState::ReadOnTouch::kMostAtoms);
    return Atoms(read.atoms.begin(), read.atoms.begin() + kept);
}

}  // namespace standin

namespace lumo::velm {

using namespace standin;

status object_attr_getvalueof(void* target, symbol* name, long* count, atom** atoms) {
    Attribute* attribute = attributeOf(target, name);
    if (!attribute) return status_failed;
    if (attribute->getter) return attribute->getter(target, attribute, count, atoms);

    const std::lock_guard lock(storedValuesMutex);
    // The caller gets a copy in memory of its own, which stays valid after the lock is released
    // and is freed with sysmem_freeptr, as in readAttribute.
    const Atoms& value = stateOf(target).values[attribute];
    *count = std::ssize(value);
    *atoms = static_cast<atom*>(sysmem_newptr(*count * long{sizeof(atom)}));
    std::copy(value.begin(), value.end(), *atoms);
    return status_ok;
}

long object_attr_getlong(void* target, symbol* name) {
    // Only the first atom counts. A failed read, an empty value and an atom that is no number all
    // give 0.
    const std::optional<OwnedAtoms> value = readAttribute(target, name);
    return value && !value->atoms.empty() ? atom_getlong(value->atoms.data()) : 0;
}

status object_attr_setvalueof(void* target, symbol* name, long count, const atom* atoms) {
    Attribute* attribute = attributeOf(target, name);
    if (!attribute || attribute->flags & attribute_read_only) return status_failed;
    // Longer lists are cut rather than refused: if `most` is 4, the setter or the store gets the
    // first four of six atoms.
    if (attribute->most > 0) count = std::min(count, attribute->most);
    if (attribute->setter) return attribute->setter(target, attribute, count, atoms);

    // A stored value would hand out an object that nobody owns.
    if (std::any_of(atoms, atoms + count, [](const atom& each) { return each.type == atom_object; })) {
        return status_failed;
    }
    const std::lock_guard lock(storedValuesMutex);
    stateOf(target).values[attribute].assign(atoms, atoms + count);
    return status_ok;
}

status object_attr_setlong(void* target, symbol* name, long value) {
    return setOne(target, name, value);
}

status object_attr_setfloat(void* target, symbol* name, double value) {
    return setOne(target, name, value);
}

status object_attr_setsym(void* target, symbol* name, symbol* value) {
    return setOne(target, name, value);
}

status object_attr_touch(void* target, symbol* name) {
    Attribute* attribute = attributeOf(target, name);
    if (!attribute) return status_failed;
    ObjectState& state = stateOf(target);
    readOnTouch(target, attribute, state.readOnTouch[attribute->index]);
    // The mark must be set before the qelem. Otherwise the qelem could run in between, find
    // nothing to announce and leave the mark without a run of its own.
    state.touched[attribute->index] = true;
    qelem_set(state.announcer.get());
    return status_ok;
}

long attr_args_offset(short count, const atom* atoms) {
    // Gives the number of atoms before the first name: 2 for `440 0.5 @mode 1`, and the full count
    // if there is no name.
    return count > 0 ? std::find_if(atoms, atoms + count, namesAttribute) - atoms : 0;
}

void attr_args_process(void* target, short count, const atom* atoms) {
    if (count <= 0) return;
    const atom* end = atoms + count;
    // Atoms before the first name are skipped. `7 @a 1 2 @b` sets "a" to 1 and 2, then "b" with no
    // atoms. A name that fails is reported, and the loop goes on with the next.
    for (const atom* next = std::find_if(atoms, end, namesAttribute); next != end;) {
        const char* name = atom_getsym(next)->name + 1;
        const atom* values = next + 1;
        next = std::find_if(values, end, namesAttribute);
        if (object_attr_setvalueof(target, gensym(name), next - values, values) != status_ok) {
            object_error(target, "can't set attribute \"%s\"", name);
        }
    }
}

}  // namespace lumo::velm
