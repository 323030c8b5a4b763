#pragma once

#include "audio_state.h"
#include "block_runner.h"
#include "data_handler.h"
#include "edition.h"
#include "event_handler.h"
#include "event_router.h"
#include "guarded_core.h"
#include "host_binding.h"
#include "inlet_messages.h"
#include "iolets.h"
#include "outlet_sender.h"
#include "parameter_attributes.h"
#include "transport_follower.h"

/// One box of the plug-in: the compiled-in patcher in its runtime, and all that joins them to Velm.
///
///     audio      operator() -> BlockRunner -> patcher, with Sync and VelmExternalDataHandler around it
///     inwards    ParameterAttributes, InletMessages, "value" -> EventRouter -> patcher
///     outwards   patcher -> VelmExternalEventHandler -> ParameterAttributes, OutletSender, Sync
///
/// One thread at a time runs the engine (`EngineGate`). While audio runs in the stand-alone edition that is
/// always the audio thread, which takes no lock.
class kivo_external_wrapper final : public quon::object<kivo_external_wrapper, quon::threadsafe::main_thread>,
                                    public quon::vector_operator<> {
public:
    static constexpr int reference_page_off = 1;

    /// [main] A box's arguments reach it later, as attributes.
    kivo_external_wrapper();
    /// [main] After the host has taken the box out of its signal chain.
    ~kivo_external_wrapper() override;

    /// [audio]
    void operator()(quon::audio_bundle input, quon::audio_bundle output) override {
        mRunner.playBlock(input, output);
    }

    /// The framework calls it when the host prepares audio.
    MainThreadMessage dspsetup{*this, "dspsetup", asHandler([this] { prepareForAudio(); })};

    /// [any] How often the audio thread found the engine busy.
    long silencedBlocks() const { return mRunner.silencedBlocks(); }

private:
    /// [scheduler] Lets the engine catch up to the time in the atom after the lifeline's, for which a clock
    /// of the patcher is set. Only the DAW-hosted edition schedules it.
    static velm::deferred_call do_trigger;

    static void setUpClass(const quon::atoms& hostClass);
    void setUpBox();
    void prepareForAudio();
    void setAudioState(const quon::atoms& running);
    void notify(const quon::atoms& notification);
    void setValue(const quon::atoms& dictionary);
    quon::atoms getValue();
    VelmExternalEventHandler::Callbacks makeCallbacks();

    const Edition mEdition = Edition::ofNewBox();
    GuardedCore mCore;  ///< Before the two handlers, which must go first.
    Iolets mIolets;
    Sync mSync{*this};
    quon::queue mChangedNotifyDefer;
    OutletSender mOutletSender{*this, mCore, mIolets};
    VelmExternalEventHandler mEventHandler{*this, mCore.mCoreObject, makeCallbacks()};
    VelmExternalDataHandler mDataHandler{*this, mCore.mCoreObject};
    EventRouter mRouter{mCore, mEventHandler};
    BlockRunner mRunner{*this, mCore, mSync, mIolets.signalInputMap()};
    AudioState mAudioState{*this, mRunner};

    MainThreadMessage mVelmClassSetup{*this, "velmclass_setup", asListHandler(setUpClass)};
    MainThreadMessage mInstanceSetup{*this, "setup", asHandler([this] { setUpBox(); })};
    MainThreadState mDSPState{*this, "dspstate", asListHandler([this](auto& list) { setAudioState(list); })};
    InletMessages mInletMessages{*this, mIolets, mRouter, mEdition};

    /// After the inports, so that one of the same name cannot take its place.
    DirectMessage mNotifyMessage{*this, "notify", asListHandler([this](auto& list) { notify(list); })};

    /// The whole preset, as a dictionary. A load is not moved to the main thread, where it would overtake
    /// the sets that its sender makes next.
    quon::attribute<double, quon::threadsafe::any_thread> mValue;
    ParameterAttributes mParameterAttributes{*this, mCore.mCoreObject, mRouter};

    /// What the scheduled triggers carry in place of the box. Cut before anything else goes.
    quon::lifeline mTriggerLifeline{this};
};

/// [any] How many audio blocks of a box of the class were silent because another thread had its engine; 0
/// once the box has begun to go. For tests, which find it by name: it is no part of the class.
VELM_API long kivo_silenced_blocks(void* box);
