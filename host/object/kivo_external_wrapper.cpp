#include "kivo_external_wrapper.h"

#include <algorithm>
#include <array>

#include "embedded_description.h"
#include "preset_adapter.h"
#include "velm_platform.h"

namespace {

// What the box tells the host's parameter system. Their meaning is the host's.
constexpr long kClassInfoKind = 38;
constexpr long kClassInfoValue = 1;
constexpr long kBoxParameterKind = 3;
constexpr long kBoxParameterFlags = 1;

/// Null from the start of the box's destruction.
kivo_external_wrapper* wrapperIn(void* box) {
    return static_cast<kivo_external_wrapper*>(quon::box_header::owner_in(box));
}

}  // namespace

kivo_external_wrapper::kivo_external_wrapper()
    : mIolets(*this, mCore.mCoreObject, KIVO::patcher_description),
      mChangedNotifyDefer(
          *this, asHandler([this] { velm::object_notify(host_object(), quon::k_sym_modified, nullptr); })),
      mValue(*this, quon::k_sym_value, 0.0, quon::visibility::hidden,
             quon::getter([this] { return getValue(); }),
             asListHandler([this](const quon::atoms& list) { setValue(list); })) {}

kivo_external_wrapper::~kivo_external_wrapper() {
    // Triggers that the scheduler hands over from now on find nothing; one that runs now ends first.
    mTriggerLifeline.cut();
    // A tick may use any member, so all end before the first member goes. Idle blocks arm the next two;
    // audio blocks, which have ended, arm those and the last.
    // Should the constructor throw, nothing has been armed yet.
    mAudioState.stopTimers();
    mEventHandler.stopTimer();
    mOutletSender.stopTimer();
    mParameterAttributes.stopTimer();
}

VelmExternalEventHandler::Callbacks kivo_external_wrapper::makeCallbacks() {
    const auto toOutlets = [this](const auto& event) { mOutletSender.send(event); };
    const auto toTransport = [this](const auto& event) { mSync.send(event); };

    VelmExternalEventHandler::Callbacks callbacks;
    callbacks.messageCallback = toOutlets;
    callbacks.midiCallback = toOutlets;
    callbacks.transportCallback = toTransport;
    callbacks.tempoCallback = toTransport;
    callbacks.beatTimeCallback = toTransport;
    callbacks.timeSignatureCallback = toTransport;
    callbacks.parameterChangedCallback = [this](size_t index) { mParameterAttributes.touch(index); };
    if (!mEdition.mIsInStave) return callbacks;

    callbacks.presetTouchedCallback = [this] { mChangedNotifyDefer.set(); };
    // The calls name no object for the host, because they may come after the box has gone.
    callbacks.scheduleCallback = [this](KIVO::Milliseconds time) {
        const quon::lifeline::address_atoms address = mTriggerLifeline.address();
        const std::array<velm::atom, quon::lifeline::address_size + 1> atoms{address[0], address[1],
                                                                             quon::atom(time)};
        velm::schedulef(nullptr, do_trigger, time, nullptr, atoms.size(), atoms.data());
    };
    return callbacks;
}

void kivo_external_wrapper::do_trigger(void* /*owner*/, velm::symbol* /*selector*/, short count,
                                       const velm::atom* atoms) {
    if (count <= quon::lifeline::address_size) return;
    const double time = velm::atom_getfloat(&atoms[quon::lifeline::address_size]);
    quon::lifeline::reach<kivo_external_wrapper>(count, atoms, [time](kivo_external_wrapper& self) {
        if (self.mEventHandler.triggerInterface()) self.mRouter.scheduleEvent(KIVO::UniversalEvent{time});
    });
}

long kivo_silenced_blocks(void* box) {
    const kivo_external_wrapper* self = wrapperIn(box);
    return self ? self->silencedBlocks() : 0;
}

void kivo_external_wrapper::setUpClass(const quon::atoms& hostClass) {
    KIVO::Platform::instance() = &velmPlatformInstance;
    KIVO::Logger::getInstance()->setLoggerOutputCallback(LoggerOutputFunction);

    auto* type = hostClass.at_or_zero(0).as_object<velm::velmclass>();
    velm::class_addmethod(type, velm::to_method(kivowrapper_parameter_attr_override),
                          "parameter_attr_override", velm::takes_direct_call);
    const quon::atom info = kClassInfoValue;
    velm::class_parameter_setinfo(type, kClassInfoKind, 1, &info);
}

void kivo_external_wrapper::setUpBox() {
    velm::object_parameter_init_flags(host_object(), kBoxParameterKind, kBoxParameterFlags);
    if (const EngineGate::Pass pass = mCore.mGate.enter()) mSync.forgetValues();
    mSync.attach();
    mAudioState.checkSoon();
}

void kivo_external_wrapper::prepareForAudio() {
    mAudioState.prepareForAudio({sample_rate(), std::max(velm::sys_getblksize(), vector_size())});
    mSync.attach();
}

void kivo_external_wrapper::setAudioState(const quon::atoms& running) {
    mAudioState.setRunning(running.at_or_zero(0).as_integer() != 0);
}

void kivo_external_wrapper::notify(const quon::atoms& notification) {
    enum Position { Subscriber, NameSpace, Message, Sender, Data, Count };
    if (notification.size() != Count) return;
    mSync.notify(notification[Message].as_symbol(), notification[Sender].as_object());
}

void kivo_external_wrapper::setValue(const quon::atoms& dictionary) {
    if (dictionary.empty() || !dictionary[0].is_dictionary()) return;
    VelmPresetAdapter::setObjectPreset(mRouter, dictionary[0].as_object<velm::dictionary>());
}

quon::atoms kivo_external_wrapper::getValue() {
    // The stand-alone edition keeps out of the audio thread's way: it either asks the next block, or holds
    // audio off while it reads. A thread that runs blocks itself can do neither.
    const bool mayWait =
        !mEdition.mIsInStave && !velm::systhread_isaudiothread() && !mCore.mGate.isCallerInside();
    const auto audioIsOff = mayWait ? mAudioState.lockWhileOff() : std::unique_lock<HostMutex>();

    quon::object_handle<velm::dictionary> dictionary(velm::dictionary_new());
    if (VelmPresetAdapter::getObjectPreset(mRouter, dictionary.get(), mayWait && !audioIsOff)) {
        return {static_cast<void*>(dictionary.release())};
    }
    error_log << "can't read the preset" << quon::endl;
    return {};
}
