/*
 * Reaches a plug-in object through names, which become symbols, and reports failure as false or as
 * an exception. A listener that the constructor attaches counts notifications for notifications()
 * and touches() to read later. The signal calls go through the SignalSlot, which is null for a box
 * without signals: required() then throws, while signalInlets() gives 0.
 */
#include "driver/box.h"

#include <mutex>
#include <stdexcept>

#include "kernel/attributes.h"
#include "kernel/objects.h"

namespace standin {

/// A client of the box, which counts what it hears.
struct Box::Listener : velm::object {
    using Topic = std::pair<const velm::symbol*, const void*>;

    static long notify(Listener* self, velm::symbol* /*nameSpace*/, velm::symbol* message, void* /*sender*/,
                       void* data) {
        const std::lock_guard lock(self->mutex);
        ++self->heard[{message, nullptr}];
        // A touched attribute is counted twice: under the message alone for notifications(), and
        // together with the attribute, which arrives as data, for touches().
        if (data && message == velm::gensym("attr_modified")) ++self->heard[{message, data}];
        return 0;
    }

    long count(const Topic& topic) {
        const std::lock_guard lock(mutex);
        // A topic that was never heard gets a new entry of 0.
        return heard[topic];
    }

    std::mutex mutex = {};
    std::map<Topic, long> heard = {};
};

namespace {

SignalSlot& required(SignalSlot* signals) {
    if (!signals) throw std::runtime_error("the box has no signals");
    return *signals;
}

// Only the pointers are copied. The vectors stay the caller's and must last as long as the box
// plays through them.
void connectSide(SignalSlot::Vectors& side, std::span<double* const> vectors) {
    if (vectors.size() != side.own.size()) throw std::runtime_error("each signal port needs one vector");
    side.pointers.assign(vectors.begin(), vectors.end());
    side.connected = true;
}

}  // namespace

// The slot is not owned. Members are destroyed in reverse order of declaration, so the box goes
// first, while its listener still exists.
Box::Box(Owned<> object, SignalSlot* signals) : object_(std::move(object)), signals_(signals) {
    static velm::velmclass* const type =
        defineClass<Listener>("listener", {{"notify", velm::to_method(Listener::notify)}});
    listener_.reset(instantiate<Listener>(type));
    velm::object_attach_byptr_register(listener_.get(), object_.get(), velm::gensym("box"));
}

bool Box::send(const std::string& selector, const Atoms& atoms, long inlet) {
    return sendToInlet(object(), inlet, intern(selector), atoms) == velm::status_ok;
}

bool Box::set(const std::string& attribute, const Atoms& atoms) {
    return velm::object_attr_setvalueof(object(), intern(attribute), std::ssize(atoms), atoms.data()) ==
           velm::status_ok;
}

OwnedAtoms Box::get(const std::string& attribute) const {
    std::optional<OwnedAtoms> value = readAttribute(object(), intern(attribute));
    if (!value) throw std::runtime_error(attribute + ": no such attribute can be read");
    return std::move(*value);
}

double Box::number(const std::string& attribute) const {
    // An attribute without atoms makes at(0) throw. The temporary that get() returns lives until
    // the whole expression is done, so its address holds for the call.
    return velm::atom_getfloat(&get(attribute).atoms.at(0));
}

Dictionary Box::value() const {
    OwnedAtoms value = get("value");
    if (value.dictionaries.empty()) throw std::runtime_error("the box's value is no dictionary");
    // The dictionary is moved out, so that it outlasts the atoms it came with.
    return std::move(value.dictionaries.front());
}

void Box::setValue(velm::dictionary* preset) {
    if (!set("value", {Atom(preset)})) throw std::runtime_error("the box's value cannot be set");
}

std::string Box::assist(long kind, long index) const {
    // The buffer starts as zeros, so a box without an assist method gives an empty text.
    std::vector<char> text(velm::assist_text_size);
    callIfPresent<velm::assist_method>(object(), "assist", object(), kind, index, text.data());
    return text.data();
}

long Box::signalInlets() const {
    return signals_ ? signals_->box->signal_inlets : 0;
}

long Box::notifications(const std::string& message) const {
    return listener_->count({intern(message), nullptr});
}

long Box::touches(const std::string& attribute) const {
    // The attribute's address is the key under which notify() counted it. An unknown name gives 0,
    // not an error.
    const Attribute* found = findAttribute(&classOf(object()), intern(attribute));
    return found ? listener_->count({velm::gensym("attr_modified"), found}) : 0;
}

Atoms Box::readOnTouch(const std::string& attribute) const {
    return valueReadOnTouch(object(), intern(attribute));
}

std::span<double> Box::input(size_t inlet) {
    // A box without signals and an inlet out of range both throw.
    return required(signals_).inputs.own.at(inlet);
}

std::span<double> Box::output(size_t outlet) {
    return required(signals_).outputs.own.at(outlet);
}

void Box::connect(std::span<double* const> inputs, std::span<double* const> outputs) {
    // If there are no signals this line throws, so the next one can use signals_ without asking
    // again.
    connectSide(required(signals_).inputs, inputs);
    connectSide(signals_->outputs, outputs);
}

}  // namespace standin
