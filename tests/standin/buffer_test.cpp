/*
 * Tests the host's named sample buffers from two sides: SampleBuffer objects own them, while the
 * plain C calls reach the same samples through a buffer_ref, as a plug-in would. The fixture holds
 * the host and one reference to "name"; each test makes the buffers it needs, changes them from
 * one side and checks the other. Lent memory and downloads take effect later, on the main thread,
 * so those tests must run the host's pending work before they look.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "host_helpers.h"
#include "scratch_files.h"

namespace standin {
namespace {

using namespace velm;
using testing::ElementsAre;
using testing::IsEmpty;

class Buffers : public testing::Test {
protected:
    // Looked up afresh at each call, so a test sees null as soon as the last buffer of the name is
    // gone.
    buffer* found() const { return buffer_ref_getobject(reference.get()); }

    // Null means that the lock was refused. The lock is given back before the return, so the
    // address serves to compare, not to read: a resize may move the samples.
    const float* shownSamples() const {
        const float* samples = buffer_locksamples(found());
        if (samples) buffer_unlocksamples(found());
        return samples;
    }

    // True means only that the loan was accepted. The buffer then works on the vector's own
    // memory, so the vector must outlive the loan and must not grow.
    bool lend(std::vector<float>& memory) const {
        return call_method(found(), gensym("set_external_sampleptr"), memory.data(), memory.size(), 1, 0) !=
               0;
    }

    Host host;
    Owned<buffer_ref> reference{buffer_ref_new(nullptr, gensym("name"))};
};

TEST_F(Buffers, OfOneNameShareTheirSamplesUntilTheLastGoes) {
    EXPECT_EQ(found(), nullptr);
    std::optional<SampleBuffer> first(std::in_place, "name", Sound{{1, 2, 3, 4}, 2, 22050});
    std::optional<SampleBuffer> second("name");
    // The first object brought the samples. They belong to the name, so they must survive it while
    // the second remains.
    first.reset();
    EXPECT_THAT(second->read().samples, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(buffer_getframecount(found()), 2);
    EXPECT_EQ(buffer_getchannelcount(found()), 2);
    EXPECT_EQ(buffer_getsamplerate(found()), 22050);

    second.reset();
    EXPECT_EQ(found(), nullptr);
    EXPECT_THAT(SampleBuffer("name").read().samples, IsEmpty());
}

TEST_F(Buffers, ShrinkInPlaceAndTakeTheirSamplesToANewName) {
    SampleBuffer samples("name", {{1, 2, 3, 4}});
    const float* address = shownSamples();
    // One frame of two channels needs two samples, which fit where the four were, so the address
    // must stay.
    samples.resize(1, 2);
    EXPECT_EQ(shownSamples(), address);

    samples.rename("other");
    EXPECT_EQ(found(), nullptr);
    samples.resize(2, 2);
    // Two frames of two channels need four samples: the two that were kept and two zeros, not the
    // 3 and 4 that the shrink cut off.
    EXPECT_THAT(samples.read().samples, ElementsAre(1, 2, 0, 0));
}

TEST_F(Buffers, CannotBeLockedDuringAnEdit) {
    const SampleBuffer samples("name", {{1}});
    const long dirtied = samples.timesDirtied();
    buffer_edit_begin(found());
    EXPECT_EQ(shownSamples(), nullptr);
    buffer_edit_end(found(), 1);
    EXPECT_NE(shownSamples(), nullptr);
    EXPECT_EQ(samples.timesDirtied(), dirtied + 1);
}

TEST_F(Buffers, WaitForTheUnlockBeforeTheyResize) {
    SampleBuffer samples("name", {{1, 2}});
    const float* locked = buffer_locksamples(found());
    // Declared after the buffer, so it is joined before the buffer goes. Its loop ends only when
    // the resize waits, and the resize ends only at its unlock, so the two must overlap.
    const std::jthread player([&] {
        // Further locks fail once the resize has begun to wait.
        while (shownSamples()) std::this_thread::yield();
        EXPECT_EQ(buffer_getframecount(found()), 2);
        EXPECT_EQ(locked[1], 2);
        buffer_unlocksamples(found());
    });
    samples.resize(100000, 1);
}

TEST_F(Buffers, UseLentMemoryUntilTheirSamplesChange) {
    SampleBuffer samples("name", {{1}});
    std::vector<float> memory{5, 6, 7};
    ASSERT_TRUE(lend(memory));
    EXPECT_NE(shownSamples(), memory.data()) << "only later, on the main thread";
    host.runPending();
    EXPECT_EQ(shownSamples(), memory.data());
    // Written straight into the vector: the read below finds the 4 only if the buffer shows the
    // lent memory itself and not a copy.
    memory[0] = 4;
    EXPECT_THAT(samples.read().samples, ElementsAre(4, 6, 7));

    samples.assign({{2}});
    EXPECT_NE(shownSamples(), memory.data());
    EXPECT_THAT(samples.read().samples, ElementsAre(2));
}

TEST_F(Buffers, DropLentMemoryThatTheyWereToShowWhenTheLastOfTheNameGoes) {
    std::vector<float> memory{5, 6, 7};
    std::optional<SampleBuffer> samples(std::in_place, "name", Sound{{1}});
    ASSERT_TRUE(lend(memory));
    samples.emplace("name");  // the last goes before the one that takes its place is made
    // The loan is still queued for a buffer that is gone. The new one of the same name must not
    // receive it.
    host.runPending();
    EXPECT_THAT(samples->read().samples, IsEmpty());
}

TEST_F(Buffers, HaveOnlyTheMessagesAndTheAttributeThatVelmsHave) {
    const std::optional<ClassInfo> info = describeClass("buffer~");
    ASSERT_TRUE(info);
    EXPECT_THAT(info->methods, ElementsAre(testing::Key("replace"), testing::Key("set_external_sampleptr")));
    EXPECT_THAT(info->attributes, ElementsAre(testing::Key("url")));
}

TEST_F(Buffers, AreFilledFromFilesAndUrls) {
    const ScratchFolder folder;
    writeSound(folder / "one.wav", {{0.25F}});
    writeSound(folder / "two.wav", {{0.5F}});
    host.addSearchPath(folder.path());
    const SampleBuffer samples("name");

    for (const Atom file : {"one.wav", "absent.wav"}) {
        object_method_typed(found(), gensym("replace"), 1, &file, nullptr);
    }
    EXPECT_THAT(samples.read().samples, ElementsAre(0.25F));
    // Only the absent file is complained of, and the sound loaded before it stays. Taking the
    // lines also clears them, so the wait further down sees the download's message alone.
    EXPECT_EQ(takeConsoleLines().size(), 1U);

    // A download ends later, and its sound follows.
    object_attr_setsym(found(), gensym("url"), intern("file://" + folder / "two.wav"));
    host.runUntil([&] { return samples.read().samples == std::vector{0.5F}; });
    const std::string absent = "file://" + folder / "absent.wav";
    object_attr_setsym(found(), gensym("url"), intern(absent));
    std::vector<ConsoleLine> lines;
    // Each look takes the lines away, so the one that finds some has to keep them for the check.
    host.runUntil([&] { return !(lines = takeConsoleLines()).empty(); });
    EXPECT_THAT(lines,
                ElementsAre(testing::Field(&ConsoleLine::text, testing::StartsWith("buffer~: " + absent))));
    EXPECT_THAT(samples.read().samples, ElementsAre(0.5F));
}

}  // namespace
}  // namespace standin
