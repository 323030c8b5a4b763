/*
 * Checks how the patcher's data references and the host's named buffers share memory. A reference
 * borrows the samples of the buffer it names, or lends its own samples to that buffer. The audio
 * block notices changes and asks for loans, and the main thread then has the buffer take them, so
 * many tests depend on which of the two has run. The lending tests check that lent samples stay
 * valid as long as a buffer shows them or is about to, through renames and the end of the box.
 */
#include "box_fixture.h"
#include "engine/engine.h"
#include "kernel/roles.h"
#include "reference_renders.h"

namespace {

using standin::SampleBuffer;
using testing::FieldsAre;

struct DataHandlerTest : BoxTest {
    /// Bytes, channels and rate of the patcher's sound after the next block.
    std::tuple<size_t, size_t, double> soundAfterABlock() {
        playBlock();
        const KIVO::DataRef& sound = patcher->refs[BoxPatcher::kSound];
        return {sound.size, sound.type.channels, sound.type.samplerate};
    }

    /// A box whose display owns the samples 1 to 4, which the host buffer "display" has taken.
    void makeLendingBox() {
        makeBox(ownTheDisplay);
        startAndSettle();
        // The first block asked for the loan and the main thread carried it out. This second block
        // lets the reference see the buffer that now shows its samples.
        playBlock();
    }

    /// The same box after its first block, which asked the buffer to take the samples; the main thread has
    /// yet to carry that out.
    void lendBeforeTheMainThread() {
        makeBox(ownTheDisplay);
        host.startAudio({.sampleRate = 48000, .blockSize = kFrames});
        playBlockBeforeTheMainThread();
    }

    /// A block, after which nothing runs on the main thread.
    void playBlockBeforeTheMainThread() {
        // Plays the audio chain directly, because `processBlock` would also give the main thread
        // its turn.
        host.onAudio([] { standin::chain::play(kFrames); });
    }

    static void ownTheDisplay(BoxPatcher& made) {
        KIVO::DataRef& ref = made.refs[BoxPatcher::kDisplay];
        ref.type.channels = 2;
        // The size has to be set before the allocation, and the copy needs the memory that the
        // allocation provides. Four floats in two channels make two frames.
        ref.requestedSize = 4 * sizeof(float);
        ref.allocateIfNeeded();
        std::copy_n(kLent.begin(), 4, reinterpret_cast<float*>(ref.data));
    }

    KIVO::DataRef& display() { return patcher->refs[BoxPatcher::kDisplay]; }

    static inline const std::vector<float> kLent{1, 2, 3, 4};
};

TEST_F(DataHandlerTest, BorrowedMemoryFollowsTheNamedBuffer) {
    // 200 samples of 4 bytes make the 800 bytes expected below, in 100 frames of two channels.
    SampleBuffer drums("drums", {std::vector<float>(200), 2, 22050});
    startAndSettle();
    EXPECT_EQ(box->get("sound").atoms, standin::Atoms{"sound"});

    box->set("sound", {"drums"});
    // An empty list leaves the name as it was.
    box->set("sound", {});
    EXPECT_EQ(box->get("sound").atoms, standin::Atoms{"drums"});
    EXPECT_THAT(soundAfterABlock(), FieldsAre(800, 2, 22050));
    EXPECT_THAT(patcher->takeLog(), ElementsAre("view 1 @ 1"));
    // Nothing has changed since the last block, so the patcher must not be told again.
    playBlock();
    EXPECT_THAT(patcher->takeLog(), IsEmpty());

    const char* address = patcher->refs[BoxPatcher::kSound].data;
    // 10 frames of 2 channels and 20 frames of 1 channel both take 80 bytes, and the address stays
    // the same throughout. The box therefore can't rely on address and size to notice a new
    // channel count or rate.
    drums.resize(10, 2);
    EXPECT_THAT(soundAfterABlock(), FieldsAre(80, 2, 22050));
    drums.resize(20, 1);
    EXPECT_THAT(soundAfterABlock(), FieldsAre(80, 1, 22050));
    drums.setSampleRate(8000);
    EXPECT_THAT(soundAfterABlock(), FieldsAre(80, 1, 8000));
    EXPECT_EQ(patcher->refs[BoxPatcher::kSound].data, address);

    // A name without a buffer leaves the reference empty, at a rate of 44100, and is no reason for
    // a warning.
    box->set("sound", {"nothing"});
    EXPECT_THAT(soundAfterABlock(), FieldsAre(0, 0, 44100));
    EXPECT_THAT(consoleTexts(), IsEmpty());
}

TEST_F(DataHandlerTest, ARenameDuringABlockTakesEffectAtTheNext) {
    SampleBuffer first("display", {std::vector<float>(8)}), second("other", {std::vector<float>(2)});
    startAndSettle();
    const long dirtied = first.timesDirtied(), otherDirtied = second.timesDirtied();
    inNextBlock([&](auto&) {
        // Acts as the main thread in the middle of the block, when the box has already taken hold
        // of the first buffer.
        const standin::ScopedRole main(standin::Role::Main);
        box->set("display", {"other"});
        display().touched = true;
    });
    playBlock();
    playBlock();
    // The 2 floats of "other" take 8 bytes, so the second block has followed the rename.
    EXPECT_EQ(display().size, 8U);
    // The change was made while the block held the first buffer, so that one is marked dirty and
    // the new one is not.
    EXPECT_EQ(first.timesDirtied(), dirtied + 1);
    EXPECT_EQ(second.timesDirtied(), otherDirtied);
    first.resize(1, 1);  // each would wait for good on a lock that was left or ended twice
    second.resize(1, 1);
}

TEST_F(DataHandlerTest, LentMemoryOutlivesARenameWhileTheBufferShowsIt) {
    const SampleBuffer borrower("display"), other("other", {{7}});
    makeLendingBox();
    EXPECT_THAT(borrower.read(), FieldsAre(kLent, 2, testing::_));
    EXPECT_FALSE(display().allocated) << "the runtime borrows what it lent";

    box->set("display", {"other"});
    playBlock();
    // The reference now sees the single sample of "other", while the old borrower goes on showing
    // the four it was lent.
    EXPECT_EQ(display().size, sizeof(float));
    EXPECT_EQ(borrower.read().samples, kLent);
    EXPECT_THAT(consoleTexts(), IsEmpty());
}

TEST_F(DataHandlerTest, LentMemoryThatABufferShowsWhenTheBoxGoesIsKeptWithAWarning) {
    const SampleBuffer borrower("display");
    makeLendingBox();
    // The buffer outlives the box here, so freeing the samples would leave it with a dangling
    // pointer.
    box.reset();
    EXPECT_EQ(borrower.read().samples, kLent);
    EXPECT_THAT(consoleTexts(), ElementsAre("Velm buffer \"display\" still shows the samples of a box that "
                                            "has gone; they are kept for it"));
}

TEST_F(DataHandlerTest, LentMemoryThatOnlyTheBoxsOwnBufferShowsGoesWithTheBox) {
    makeLendingBox();
    const float* lent = reinterpret_cast<const float*>(display().data);
    {
        // Refers by name to the buffer that the box made for itself. The scope ends before the box
        // goes, so that no other holder of the name remains.
        const SampleBuffer own("display");
        EXPECT_EQ(own.read().samples, kLent);
        // The same address shows that the samples were lent, not copied.
        EXPECT_EQ(velm::buffer_locksamples(own.object()), lent);
        velm::buffer_unlocksamples(own.object());
    }
    box.reset();
    EXPECT_THAT(consoleTexts(), IsEmpty());
}

TEST_F(DataHandlerTest, LentMemoryOutlivesTheRequestToShowIt) {
    // Each lets go of the memory before the main thread has had the buffer take it.
    struct LettingGo {
        const char* way;
        std::function<void()> letGo;
        std::vector<std::string> warnings;
    };
    const std::vector<LettingGo> ways{
        {"the runtime lets go of it",
         [this] {
             // The cast to a reference throws if the engine is of another type, so the test can't
             // go on with a null pointer.
             dynamic_cast<KIVO::Engine&>(*patcher->getEngine()).releaseExternalData("display");
             playBlockBeforeTheMainThread();  // which lets go
             playBlockBeforeTheMainThread();
         },
         {}},
        {"the box goes",
         [this] { box.reset(); },
         {"Velm buffer \"display\" has yet to show the samples of a box that has gone; they are kept for "
          "it"}},
        {"the box names another buffer and then this one again",
         [this] {
             // Each rename takes effect at the block after it, so both need one, and neither block
             // may give the main thread a turn.
             box->set("display", {"other"});
             playBlockBeforeTheMainThread();
             box->set("display", {"display"});
             playBlockBeforeTheMainThread();
         },
         {}},
    };
    for (const LettingGo& way : ways) {
        SCOPED_TRACE(way.way);
        {
            // Its own two samples tell a loan that was carried out from one that was lost: the
            // buffer must end with the four lent ones.
            const SampleBuffer borrower("display", {{9, 9}});
            lendBeforeTheMainThread();
            way.letGo();
            host.runPending();
            EXPECT_EQ(borrower.read().samples, kLent);
            EXPECT_EQ(consoleTexts(), way.warnings);
        }
        // The borrower has gone by now, so the box can free the samples without a warning. After
        // the way that destroys the box, this does nothing.
        box.reset();
        EXPECT_THAT(consoleTexts(), IsEmpty());
    }
}

TEST_F(DataHandlerTest, WarnsNamingTheBufferWhenItHasLentToTooManyBuffers) {
    // With "display", the first four take loans that they go on showing, and the fifth is refused.
    const std::vector<std::string> others{"b", "c", "d", "e"};
    const std::vector<SampleBuffer> borrowers(others.begin(), others.end());
    makeLendingBox();
    for (const std::string& name : others) {
        box->set("display", {name});
        // Gives the reference memory of its own again, so that each newly named buffer is asked to
        // take a fresh loan.
        display().allocateIfNeeded();
        playBlock();
    }
    // "d" takes the fourth loan, after "display", "b" and "c", and shows all 4 samples. "e" would
    // be the fifth and stays empty.
    EXPECT_THAT(borrowers[2].read().samples, testing::SizeIs(4));
    EXPECT_THAT(borrowers[3].read().samples, IsEmpty());
    // The refused loan is tried again in each block, hence the same warning twice.
    playBlock();
    const std::string warning =
        "Can't sync KIVO buffer to Velm buffer: Velm buffer \"e\" can't be lent memory "
        "while 4 earlier loans are outstanding";
    EXPECT_THAT(consoleTexts(), ElementsAre(warning, warning));
}

TEST_F(DataHandlerTest, TheHostsNewSamplesEndALoan) {
    SampleBuffer borrower("display");
    makeLendingBox();
    // The host replaces the lent samples with three of its own, and the next block makes the
    // reference borrow those.
    borrower.assign({{5, 6, 7}});
    playBlock();
    EXPECT_FALSE(display().allocated);
    EXPECT_EQ(display().size, 3 * sizeof(float));
}

TEST_F(DataHandlerTest, WarnsWhenTheTwoCannotAgree) {
    const SampleBuffer sound("sound", {{1}});
    startAndSettle();
    // The reference asks for 64-bit samples, but the buffer it names holds 32-bit ones.
    patcher->refs[BoxPatcher::kSound].type.type = KIVO::DataType::Type::Float64;
    // No buffer has this name, so nothing can take the samples that the reference allocates below.
    box->set("display", {"nothing"});
    display().requestedSize = 8;
    display().allocateIfNeeded();
    playBlock();
    EXPECT_THAT(
        consoleTexts(),
        ElementsAre("Can't sync KIVO buffer to Velm buffer: KIVO buffer is not 32-bit",
                    "Can't sync KIVO buffer to Velm buffer: Velm buffer does not support external samples"));
}

TEST_F(DataHandlerTest, AFileFillsTheHostBufferOrA64BitReference) {
    const std::string path = fixtures::renderPath("sound.wav");
    const size_t samples = standin::readSound(path).samples.size();
    // The file can be given as a plain path or as a URL, with the same result.
    for (const std::string& file : {path, "file://" + path}) {
        makeBox([&](BoxPatcher& made) {
            made.refs[0] = KIVO::initDataRef("table", false, file.c_str(), "buffer~");
            made.refs[0].type.type = KIVO::DataType::Type::Float64;
            made.refs[1] = KIVO::initDataRef("sound", false, file.c_str(), "buffer~");
            made.refs[1].type.type = KIVO::DataType::Type::Float32;
        });
        // The files may arrive later, so the host runs until both references have memory.
        host.runUntil([&] { return patcher->refs[0].data && patcher->refs[1].data; });
        // The same number of samples takes 8 bytes each in the 64-bit reference and 4 in the
        // 32-bit one.
        EXPECT_EQ(patcher->refs[0].size, samples * sizeof(double));
        EXPECT_EQ(patcher->refs[1].size, samples * sizeof(float));
    }
}

}  // namespace
