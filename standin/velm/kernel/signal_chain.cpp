/*
 * Plays the boxes' perform routines block by block on the audio thread while the main thread
 * changes which boxes take part. Each box has a slot in a list; preparing it calls "dsp64", in
 * which the box hands its routine back through the chain object. The main thread then publishes a
 * fresh array of pointers to the slots that have a routine. An array or slot that has been
 * replaced may be freed only after the block in progress has ended, which a counter of block edges
 * shows.
 */
#include "kernel/signal_chain.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <thread>

#include "kernel/lasting.h"
#include "kernel/objects.h"
#include "kernel/ports.h"

namespace standin::chain {
namespace {

using Slots = std::vector<SignalSlot*>;

struct Chain {
    Chain();

    velm::object* object;
    AudioSettings settings;
    // A list, since the audio thread holds pointers to its slots, and these must stay put while
    // others come and go. Its order is the order of play.
    std::list<SignalSlot> slots;

    std::atomic<bool> on = false;
    // Copies of the settings that other threads may read at any moment; declared after them
    // because their first values come from there.
    std::atomic<float> sampleRate = static_cast<float>(settings.sampleRate);
    std::atomic<int> blockSize = static_cast<int>(settings.blockSize);

    /// What the audio thread plays; null while audio is off. It is replaced, never changed.
    std::atomic<const Slots*> playing = nullptr;
    /// Counts the beginnings and ends of blocks, so it is odd during one.
    std::atomic<unsigned long> blockEdges = 0;

    long vectorSize() const { return settings.vectorSize > 0 ? settings.vectorSize : settings.blockSize; }
};

std::list<SignalSlot>::iterator findSlot(const void* box) {
    auto& slots = lasting<Chain>().slots;
    return std::find_if(slots.begin(), slots.end(), [box](auto& slot) { return slot.box == box; });
}

SignalSlot* slotOf(const void* box) {
    const auto found = findSlot(box);
    return found == lasting<Chain>().slots.end() ? nullptr : &*found;
}

// Reached as the "dsp_add64" method while a box handles "dsp64". A later call for the same box
// replaces the earlier routine.
void addRoutine(void* /*chain*/, void* box, velm::perform_routine* routine, long flags, void* user) {
    SignalSlot* slot = slotOf(box);
    if (!slot) return;
    slot->routine = routine;
    slot->flags = flags;
    slot->user = user;
}

Chain::Chain()
    : object(static_cast<velm::object*>(velm::object_alloc(
          defineClass<velm::object>("chain", {{"dsp_add64", velm::to_method(addRoutine)}})))) {}

// Grows the host's own vectors and never shrinks them. The pointers are collected anew, as
// resizing may move the samples; a connected side keeps the pointers that its caller gave.
void reserve(SignalSlot& slot, long frames) {
    slot.capacity = std::max(slot.capacity, frames);
    for (SignalSlot::Vectors* side : {&slot.inputs, &slot.outputs}) {
        if (side->connected) continue;
        side->pointers.clear();
        for (std::vector<double>& vector : side->own) {
            vector.resize(slot.capacity);
            side->pointers.push_back(vector.data());
        }
    }
}

/// Gives the slot a vector for each signal port that its box has by now.
void countPorts(SignalSlot& slot) {
    const std::vector<std::string> outlets = outletTypes(slot.box);
    slot.inputs.own.resize(slot.box->signal_inlets);
    slot.outputs.own.resize(std::count(outlets.begin(), outlets.end(), "signal"));
    reserve(slot, lasting<Chain>().vectorSize());
}

void prepare(SignalSlot& slot) {
    const auto& chain = lasting<Chain>();
    countPorts(slot);
    // Cleared first, so that a box that adds no routine this time is left out by publish instead
    // of playing its old one.
    slot.routine = nullptr;
    // Each signal inlet and outlet is reported as connected.
    std::vector<short> connections(slot.inputs.own.size() + slot.outputs.own.size(), 1);
    callIfPresent<velm::dsp64_method>(slot.box, "dsp64", chain.object, connections.data(),
                                      chain.settings.sampleRate, chain.vectorSize(), 0);
}

void announce(const SignalSlot& slot, bool on) {
    velm::call_method(slot.box, velm::gensym("dspstate"), on);
}

/// Hands the audio thread the slots that have a routine, and returns when it has let go of the earlier ones.
void publish() {
    auto& chain = lasting<Chain>();
    auto slots = std::make_unique<Slots>();
    for (SignalSlot& slot : chain.slots) {
        if (slot.routine) slots->push_back(&slot);
    }
    // The exchange comes before the wait: a block that begins afterwards finds the new array, so
    // only one already running can still use the earlier one. That one is freed when this function
    // returns, after the wait. With audio off, null goes out and the new array is freed here too.
    const std::unique_ptr<const Slots> earlier(chain.playing.exchange(chain.on ? slots.release() : nullptr));
    awaitBlockEnd();
}

void perform(SignalSlot& slot, velm::object* chain, long frames) {
    // A block longer than the vectors, such as 128 frames with a capacity of 64, makes them grow
    // here, on the audio thread.
    if (frames > slot.capacity) reserve(slot, frames);
    auto& inputs = slot.inputs.pointers;
    auto& outputs = slot.outputs.pointers;
    if (slot.hooks.before) slot.hooks.before({inputs, outputs, frames});
    slot.routine(slot.box, chain, inputs.data(), std::ssize(inputs), outputs.data(), std::ssize(outputs),
                 frames, slot.flags, slot.user);
    if (slot.hooks.after) slot.hooks.after({inputs, outputs, frames});
}

}  // namespace

void configure(const AudioSettings& settings) {
    auto& chain = lasting<Chain>();
    chain.settings = settings;
    chain.sampleRate = static_cast<float>(settings.sampleRate);
    chain.blockSize = static_cast<int>(settings.blockSize);
}

void start() {
    auto& chain = lasting<Chain>();
    // Set before the boxes are prepared, so that one asking for the state during "dsp64" hears
    // that audio is on. All boxes are prepared before the first is told, and nothing plays until
    // publish.
    chain.on = true;
    for (SignalSlot& slot : chain.slots) prepare(slot);
    for (const SignalSlot& slot : chain.slots) announce(slot, true);
    publish();
}

void stop() {
    auto& chain = lasting<Chain>();
    // A second stop ends here, so no box hears "dspstate" off twice.
    if (!chain.on.exchange(false)) return;
    // Returns after the last block, so a box that hears "dspstate" off is no longer performing.
    publish();
    for (const SignalSlot& slot : chain.slots) announce(slot, false);
}

SignalSlot* admit(void* box, BlockHooks hooks) {
    SignalSlot* slot = slotOf(box);
    if (!slot) return nullptr;
    slot->hooks = std::move(hooks);
    // Ports are counted here, which is why the box needs its outlets before this call.
    countPorts(*slot);
    // With audio off, the slot waits for start to prepare it.
    if (isOn()) {
        prepare(*slot);
        announce(*slot, true);
        publish();
    }
    return slot;
}

double play(long frames) {
    auto& chain = lasting<Chain>();
    // Ends the block on any way out, including the early return when nothing plays. A plain load
    // and store are enough, since only the playing thread changes the count.
    struct InBlock {
        std::atomic<unsigned long>& edges;
        ~InBlock() { edges.store(edges.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    } const inBlock{chain.blockEdges};
    // Must come before the array is read: a waiter that sees an even count then knows that this
    // block will find what was just published.
    ++chain.blockEdges;

    const Slots* slots = chain.playing;
    if (!slots) return 0;
    if (frames == 0) frames = chain.settings.blockLength ? chain.settings.blockLength() : chain.vectorSize();
    for (SignalSlot* slot : *slots) perform(*slot, chain.object, frames);
    // For example, 64 frames at 48000 give 64 * 1000 / 48000, about 1.33 ms.
    return static_cast<double>(frames) * 1000 / chain.settings.sampleRate;
}

void awaitBlockEnd() {
    const auto& chain = lasting<Chain>();
    // An odd count, say 7, means a block is running, and any other value ends the wait. Waiting
    // for a change, not for an even number, keeps a quick next block from holding the caller up.
    // Called from within a block on its own thread, it would never return.
    const unsigned long edges = chain.blockEdges;
    while (edges % 2 == 1 && chain.blockEdges == edges) std::this_thread::yield();
}

bool isOn() {
    return lasting<Chain>().on;
}

}  // namespace standin::chain

namespace lumo::velm {

using standin::lasting;
using standin::chain::Chain;

void class_dspinit(velmclass* type) {
    type->processesSignals = true;
}

void z_dsp_setup(signal_object* target, long signal_inlets) {
    if (!target) return;
    target->signal_inlets = signal_inlets;
    // A repeated setup only updates the number of inlets; the box keeps its slot and its place in
    // the chain.
    if (!standin::chain::slotOf(target)) lasting<Chain>().slots.emplace_back().box = target;
}

void z_dsp_free(signal_object* target) {
    auto& slots = lasting<Chain>().slots;
    const auto found = standin::chain::findSlot(target);
    if (found == slots.end()) return;
    // The slot stays in memory until the audio thread has let go of it.
    std::list<standin::SignalSlot> leaving;
    // Splicing moves the slot without copying it, so the audio thread's pointer stays good while
    // publish no longer finds it in the list.
    leaving.splice(leaving.end(), slots, found);
    standin::chain::publish();
}

float sys_getsr() {
    return lasting<Chain>().sampleRate;
}

int sys_getblksize() {
    return lasting<Chain>().blockSize;
}

long sys_getdspobjdspstate(void* /*owner*/) {
    return standin::chain::isOn();
}

}  // namespace lumo::velm
