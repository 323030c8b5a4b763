/*
 * Checks that buffer_lock hands out the samples of the buffer that a reference names, and null
 * when there is no such buffer or an edit is under way. The editing kind is buffer_lock<false>:
 * while one lives, buffer_lock<true> gets null, and its end marks the buffer as changed once.
 */
#include "binding_fixture.h"

namespace lumo::quon {
namespace {

using BufferLock = BindingTest;

struct sampler : object<sampler> {
    buffer_reference reference{*this, "nowhere"};
};

TEST_F(BufferLock, GivesTheSamplesToAudioExceptDuringAnEdit) {
    standin::SampleBuffer buffer("locked");
    buffer.resize(4, 1);
    sampler self;
    EXPECT_EQ(buffer_lock<true>(self.reference).samples(), nullptr);
    EXPECT_EQ(buffer_lock<false>(self.reference).samples(), nullptr);

    self.reference.set("locked");
    const long dirtied = buffer.timesDirtied();
    {
        const buffer_lock<false> edit(self.reference);
        edit.samples()[2] = 0.5F;
        EXPECT_EQ(buffer_lock<true>(self.reference).samples(), nullptr);
    }
    EXPECT_EQ(buffer.timesDirtied(), dirtied + 1);
    {
        const buffer_lock<true> lock(self.reference);
        EXPECT_EQ(lock.samples()[2], 0.5F);
        // The lock has to release the buffer it took, even though the reference now names another.
        self.reference.set("nowhere");
    }
    buffer.resize(8, 1);  // Would wait for good if the buffer that was locked had not been unlocked.
}

}  // namespace
}  // namespace lumo::quon
