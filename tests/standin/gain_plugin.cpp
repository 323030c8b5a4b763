// "gain~": the smallest plug-in that shows the host at work, written against the C interface alone.

#include <atomic>

#include "velm_api.h"

namespace {

using namespace lumo::velm;

// The header must stay the first member: the host hands the object around by its address, and the
// methods cast that address straight back to Gain.
struct Gain {
    signal_object header;
    // Atomic, since perform() may read it on an audio thread while setGain() writes it on another.
    std::atomic<double> gain;
    outlet* reports;
};

velmclass* gainClass = nullptr;
symbol* const kGain = gensym("gain");

void report(Gain* self, const char* selector, double number) {
    atom value;
    atom_setfloat(&value, number);
    outlet_anything(self->reports, gensym(selector), 1, &value);
}

// The order counts: the gain gets its default before the arguments, which may overwrite it, and
// the reports outlet exists before the first report goes through it.
void* make(symbol* /*name*/, long count, const atom* atoms) {
    auto* self = static_cast<Gain*>(object_alloc(gainClass));
    self->gain = 1;
    z_dsp_setup(&self->header, 1);
    self->reports = outlet_new(self, nullptr);
    outlet_new(self, "signal");

    object* patcher = gensym("#P")->bound;
    object* device = nullptr;
    // The device comes back through the pointer, not as the result. Its class name then becomes
    // the selector of a report.
    call_method(patcher, gensym("getplugdevice"), &device);
    if (call_method(patcher, gensym("isinstave")) != 0) report(self, object_classname(device)->name, 1);
    attr_args_process(self, static_cast<short>(count), atoms);
    return self;
}

void perform(void* target, object* /*chain*/, double** inputs, long /*inputCount*/, double** outputs,
             long /*outputCount*/, long frames, long /*flags*/, void* /*user*/) {
    // Read once per block, so a change made meanwhile starts with the next block and never splits
    // one.
    const double gain = static_cast<Gain*>(target)->gain;
    for (long i = 0; i < frames; ++i) outputs[0][i] = inputs[0][i] * gain;
}

void prepare(Gain* self, object* chain, short* /*connections*/, double rate, long vectorSize,
             long /*flags*/) {
    report(self, "rate", rate);
    report(self, "vector", static_cast<double>(vectorSize));
    // The chain is asked for both the method and the object to call it on. The self passed here is
    // what perform() gets back as its target.
    symbol* add = gensym("dsp_add64");
    from_method<dsp_add64_method>(object_method_direct_getmethod(chain, add))(
        object_method_direct_getobject(chain, add), self, perform, 0, nullptr);
}

/// Fills the room that the host offers, if there is some.
status getGain(void* target, object* /*attribute*/, long* count, atom** atoms) {
    // Room counts only if there is space for one atom and a pointer to it. Otherwise the old
    // pointer is freed before it is replaced, and the caller gets a new atom to own.
    if (*count < 1 || !*atoms) {
        sysmem_freeptr(*atoms);
        *atoms = static_cast<atom*>(sysmem_newptr(sizeof(atom)));
    }
    *count = 1;
    atom_setfloat(*atoms, static_cast<Gain*>(target)->gain);
    return status_ok;
}

status setGain(void* target, object* /*attribute*/, long count, const atom* atoms) {
    // An empty list leaves the gain as it was; of a longer one only the first atom counts.
    if (count > 0) static_cast<Gain*>(target)->gain = atom_getfloat(atoms);
    return status_ok;
}

void takeInteger(Gain* self, long number) {
    report(self, "int", static_cast<double>(number));
}

void takeFloat(Gain* self, double number) {
    report(self, "float", number);
}

// The name travels as the selector of the report, since a report carries only a number besides.
void takeSymbol(Gain* self, symbol* name) {
    report(self, name->name, 0);
}

void takeBang(Gain* self) {
    report(self, "inlet", static_cast<double>(proxy_getinlet(self)));
}

void takeList(Gain* self, symbol* /*selector*/, long count, const atom* atoms) {
    outlet_list(self->reports, nullptr, static_cast<short>(count), atoms);
}

void takeState(Gain* self, long on) {
    report(self, "dspstate", static_cast<double>(on));
}

}  // namespace

VELM_API void ext_main(void* /*resources*/) {
    // A second call must not make the class again, as objects are allocated from the one that
    // gainClass holds.
    if (gainClass) return;
    gainClass = class_new("gain~", to_method(make), to_method(z_dsp_free), sizeof(Gain), nullptr, takes_list);
    // The constant at the end tells the host how to pass the arguments, so it must fit the
    // function's signature, which to_method() no longer shows.
    class_addmethod(gainClass, to_method(takeBang), "bang", takes_nothing);
    class_addmethod(gainClass, to_method(takeInteger), "int", takes_integer);
    class_addmethod(gainClass, to_method(takeFloat), "float", takes_float);
    class_addmethod(gainClass, to_method(takeSymbol), "name", takes_symbol);
    class_addmethod(gainClass, to_method(takeList), "list", takes_list);
    class_addmethod(gainClass, to_method(prepare), "dsp64", takes_direct_call);
    class_addmethod(gainClass, to_method(takeState), "dspstate", takes_direct_call);
    class_addattr(gainClass, attr_offset_new(kGain->name, gensym("float64"), 0, getGain, setGain, 0));
    // Shares both accessors with "gain" and so shows the same number. Only the read-only flag
    // keeps setGain() from being used through it.
    class_addattr(gainClass,
                  attr_offset_new("fixed", gensym("float64"), attribute_read_only, getGain, setGain, 0));
    class_dspinit(gainClass);
    class_register(gensym("box"), gainClass);
}
