/*
 * Checks how a data reference owns, lends, resizes and hands over its memory, mostly through a
 * typed view that keeps its own copy of the pointer and dimensions. The spy platform counts live
 * blocks and can refuse to allocate, which exposes leaks and failures halfway.
 */
#include "rig.h"

namespace KIVO {
namespace {

// The order of the members matters: the reference takes memory from the platform and the view
// points to the reference, so each must outlive the one after it.
class DataRefTest : public testing::Test {
protected:
    std::vector<double> samples() const { return {view.data, view.data + view.frames * view.channels}; }
    // Sizes the view first, since the copy writes straight into its storage.
    void fill(std::initializer_list<double> values) {
        view.setChannels(1);
        view.setSize(values.size());
        std::copy(values.begin(), values.end(), view.data);
    }

    SpyPlatform platform;
    DataRef ref = initDataRef("table", true, nullptr, "buffer~");
    Float64Buffer view{ref};
};

TEST_F(DataRefTest, AViewTypesItAndKeepsItsContentsWhileResizing) {
    EXPECT_EQ(ref.type, (DataType{DataType::Type::Float64, 0, 44100}));
    fill({1, 2, 3});
    EXPECT_TRUE(ref.needsFill);

    const double* storage = view.data;
    view.setSize(2);
    EXPECT_EQ(view.data, storage);
    // Growing back to four frames must not bring back the 3 that shrinking cut off.
    view.setSize(4);
    EXPECT_THAT(samples(), ElementsAre(1, 2, 0, 0));
    EXPECT_FALSE(ref.needsFill);
}

TEST_F(DataRefTest, AChangeOfChannelsDiscardsTheContents) {
    fill({1, 2});
    view.setChannels(2);
    EXPECT_THAT(samples(), ElementsAre(0, 0, 0, 0));

    view.data[0] = 1;
    // One frame of two channels is less than the two frames held, so nothing changes. Three
    // channels are a new layout, so 2 * 3 zeros replace the contents.
    view.request(1, 2);
    view.allocateIfNeeded();
    EXPECT_THAT(samples(), ElementsAre(1, 0, 0, 0));
    view.request(2, 3);
    view.allocateIfNeeded();
    EXPECT_THAT(samples(), ElementsAre(0, 0, 0, 0, 0, 0));
}

TEST_F(DataRefTest, BorrowedMemoryIsNeitherCopiedNorFreed) {
    fill({1});
    double lent[] = {7, 8};
    ref.borrow(reinterpret_cast<char*>(lent), sizeof lent);
    // One frame would fit into the lent memory, yet the reference allocates its own, zeroed.
    view.setSize(1);
    EXPECT_THAT(samples(), ElementsAre(0));
    EXPECT_THAT(lent, ElementsAre(7, 8));
    EXPECT_TRUE(ref.allocated && ref.needsFill);
}

TEST_F(DataRefTest, AFailedAllocationThrowsAndChangesNothing) {
    fill({1, 2});
    // Times 8 bytes, this count wraps round to just 8, which would seem to fit.
    EXPECT_THROW(view.setSize(SIZE_MAX / 8 + 2), std::bad_alloc);
    platform.exhausted = true;
    EXPECT_THROW(view.setSize(100), std::bad_alloc);
    EXPECT_THROW(view.setChannels(2), std::bad_alloc);
    EXPECT_EQ(ref.requestedSize, 16U);
    view.request(100, 2);
    EXPECT_THROW(view.allocateIfNeeded(), std::bad_alloc);

    // Drops the refused request of 100 frames and reads back what the reference really holds.
    view.updateCachedSize();
    EXPECT_EQ(view.channels, 1U);
    EXPECT_THAT(samples(), ElementsAre(1, 2));
}

TEST_F(DataRefTest, AMoveReleasesWhatTheTargetHeldAndEmptiesTheSource) {
    fill({1, 2});
    ref.index = 4;
    {
        DataRef target = initDataRef("old", false, "file", "tag");
        target.requestedSize = 8;
        target.allocateIfNeeded();
        // Filling leaves this flag set in the source, so finding it false after the move shows
        // that it does not travel along.
        target.needsFill = false;

        target = std::move(ref);
        EXPECT_EQ(platform.liveBlocks, 3) << "the name, the tag and the data";
        EXPECT_STREQ(target.name, "table");
        EXPECT_EQ(target.index, 4);
        EXPECT_FALSE(target.needsFill);
    }
    EXPECT_EQ(platform.liveBlocks, 0);
    EXPECT_EQ(view.dataRef->index, -1);
    EXPECT_EQ(view.dataRef->data, nullptr);
}

TEST_F(DataRefTest, HandlesShareOneView) {
    Float64View first(ref);
    Float64View second = first;
    EXPECT_EQ(first->refcount, 2);
    // Assigning a handle its own view must leave the count at 2.
    first = first.get();
    EXPECT_EQ(second->refcount, 2);
    first = Float64View(ref);
    EXPECT_EQ(second->refcount, 1);
}

TEST(DataBuffer, HoldsATextWithItsTerminatorAndGrowsWithZeros) {
    DataBuffer buffer("ab");
    EXPECT_EQ(buffer.size(), 3U);
    buffer.resize(4);
    EXPECT_THAT(std::vector(buffer.data(), buffer.data() + 4), ElementsAre('a', 'b', 0, 0));
}

}  // namespace
}  // namespace KIVO
