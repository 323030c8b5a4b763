#pragma once

#include <memory>
#include <vector>

#include "data/external_data_handler.h"
#include "engine/patcher_changed_handler.h"
#include "events/event_list.h"
#include "interfaces/patcher_interface.h"
#include "parameters/event_handler.h"
#include "parameters/forwarding_parameters.h"
#include "state/patcher_state.h"

namespace KIVO {

class Engine;

/// Where the samples of a host that does not use doubles would be converted.
struct AudioBufferConverterData {
    size_t channels = 0;
    size_t frames = 0;
    std::vector<std::vector<double>> buffers;
};

/// The one object through which a host plays a patcher.
///
///     CoreObject core;
///     core.prepareToProcess(48000, 64);
///     core.setParameterValue(core.getParameterIndexForID("Amp/pLevel"), -6);    // from any thread
///     core.process(inputs, 5, outputs, 3, 64);                                  // on the audio thread
///
/// Operations marked [any] only queue an event or describe the patcher. Those marked [audio] run the
/// engine: any thread may call them, but the host sees to it that only one does at a time. A time in the
/// past, such as 0, means the start of the next block.
class CoreObject final : public ForwardingParameters<BaseInterface>, public ProbingInterface {
public:
    /// [main] Installs the patcher that the program was linked with. The handler, if any, hears from the
    /// core object's own queued interface.
    explicit CoreObject(EventHandler* handler = nullptr);
    explicit CoreObject(PatcherPtr patcher, EventHandler* handler = nullptr);
    ~CoreObject() override;

    /// [audio] May allocate. False while a patcher is being installed.
    bool prepareToProcess(double sampleRate, size_t maxBlockSize, bool force = false);

    /// [audio] One block, which moves the time on by its length. Outputs beyond the patcher's are cleared.
    /// While a patcher is being installed it returns at once and leaves the outputs as they are. It takes
    /// in as many queued events as it has room for without allocating; the rest wait, in order, for the
    /// next block.
    void process(const double* const* inputs, size_t numInputs, double* const* outputs, size_t numOutputs,
                 size_t frames, const MidiEventList* midiInput = nullptr,
                 MidiEventList* midiOutput = nullptr);

    /// [audio] Applies what the queued interfaces hold for the current time or earlier, as the start of a
    /// block would, but plays nothing and leaves the time alone. A host calls it before `getPresetSync`
    /// or a trigger interface, so that those do not overtake what it queued before.
    void applyQueuedEvents();

    /// [audio] The start of the next block.
    Milliseconds getCurrentTime() const;
    void setCurrentTime(Milliseconds time);

    /// [audio] As last prepared.
    double getSampleRate() const { return patcher().getSampleRate(); }
    size_t getSamplesPerBlock() const { return patcher().getMaxBlockSize(); }

    /// [any] The patcher's own answers.
    size_t getNumInputChannels() const override { return patcher().getNumInputChannels(); }
    size_t getNumOutputChannels() const override { return patcher().getNumOutputChannels(); }
    size_t getNumMidiInputPorts() const override { return patcher().getNumMidiInputPorts(); }
    size_t getNumMidiOutputPorts() const override { return patcher().getNumMidiOutputPorts(); }
    size_t getNumSignalInParameters() const { return patcher().getNumSignalInParameters(); }
    size_t getNumSignalOutParameters() const { return patcher().getNumSignalOutParameters(); }
    const char* resolveTag(Tag tag) const { return patcher().resolveTag(tag); }
    size_t getNumMessages() const { return patcher().getNumMessages(); }
    const MessageInfo& getMessageInfo(size_t index) const { return patcher().getMessageInfo(index); }
    size_t getProbingChannels(unsigned int outputIndex) const override;

    /// [any] -1 for an unknown id; a null one throws `std::logic_error`.
    std::int64_t getParameterIndexForID(const char* id) const;

    /// [any] `getParameterValue` gives the constrained value at once; the patcher gets it in its time.
    void setParameterValue(ParameterIndex index, double value, Milliseconds time = 0) override;

    /// [any] A bang, a number, a list, and any event at all.
    void sendMessage(Tag tag, Tag objectId, Milliseconds time);
    void sendMessage(Tag tag, double number, Tag objectId, Milliseconds time);
    void sendMessage(Tag tag, std::unique_ptr<listbase<double>> list, Tag objectId, Milliseconds time);
    void scheduleEvent(EventVariant event);
    /// [audio] The same for the thread that runs the engine, between blocks: the event goes straight to the
    /// engine, behind what was queued before it, and takes effect with the next block all the same.
    void scheduleEventBetweenBlocks(EventVariant event);

    /// [main] Another door to the patcher, with its own handler or none. The synchronous kinds count as
    /// [audio], and must be destroyed before the core object.
    std::unique_ptr<ParameterEventInterface> createParameterInterface(ParameterEventInterface::Type type,
                                                                      EventHandler* handler);

    /// [any] Queued for the next block, on whose thread the callback runs. To keep a preset in order with
    /// the sets made through another interface, schedule a `PresetEvent` through that one.
    void getPreset(PresetCallback callback);
    void setPreset(std::unique_ptr<PatcherState> preset);

    /// [audio] At once, ahead of whatever is queued. While a patcher is being installed the first gives
    /// an empty preset and the second does nothing.
    std::shared_ptr<const PatcherState> getPresetSync();
    void setPresetSync(std::unique_ptr<PatcherState> preset);

    /// [any] The references that the host fills. A position out of range gives "" or an empty record.
    size_t getNumExternalDataRefs() const;
    const char* getExternalDataId(int position) const;
    ExternalDataInfo getExternalDataInfo(int position) const;

    /// [main] Not owned; null removes it from the next block on.
    void setExternalDataHandler(ExternalDataHandler* handler);

    /// [any] One thread at a time. Lends memory from the next block on, until the releaser is called. With
    /// an unknown id or another sample width than the reference's, the memory stays with the caller.
    /// What is still lent when the core object goes is the caller's again, without a call. A set waits
    /// while a patcher is being installed, and so does not belong on the audio thread.
    void setExternalData(const char* id, char* data, size_t bytes, DataType type,
                         ExternalDataReleaser releaser = {});
    void releaseExternalData(const char* id);

    /// [main] Replaces the patcher, while audio may run but no other thread asks about parameters. False
    /// for null, which installs a silent one, and when a block does not end within 10 seconds.
    bool setPatcher(PatcherPtr patcher);
    /// [main] The same with a new patcher of the kind that the program was linked with.
    bool setPatcher();
    /// [main] Not owned; null removes it.
    void setPatcherChangedHandler(PatcherChangedHandler* handler);

private:
    void initializeEngine(EventHandler* handler);
    const PatcherInterface& patcher() const;
    const ParameterInterface& parameterSource() const override { return *interface_; }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ParameterEventInterface> interface_;
    AudioBufferConverterData inputConversion_;
    AudioBufferConverterData outputConversion_;
};

}  // namespace KIVO
