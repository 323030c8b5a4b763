/*
 * Exercises the event types without an engine: the variant's numbering, a MIDI event's length and
 * bytes, and the order kept by the sorted list and the two queues. A plain sorted vector that gets
 * the same additions and removals serves as the list's model. One typed body runs for both queue
 * classes through their shared base.
 */
#include <algorithm>
#include <random>

#include "events/event_queue.h"
#include "rig.h"

namespace KIVO {
namespace {

TEST(EventVariant, NumbersItsKindsAndFindsTheirTimesAndTargets) {
    TestPatcher target;
    EventVariant events[] = {EmptyEvent{},         ClockEvent{},     DataRefEvent{},   MidiEvent{},
                             OutletEvent{},        ParameterEvent{}, UniversalEvent{}, MessageEvent{},
                             PresetEvent{},        TempoEvent{},     TransportEvent{}, BeatTimeEvent{},
                             TimeSignatureEvent{}, StartupEvent{}};
    for (int number = 0; EventVariant & event : events) {
        SCOPED_TRACE(number);
        event.setTime(5);
        event.setEventTarget(&target);
        EXPECT_EQ(static_cast<int>(event.getType()), number);
        // Number 0, the empty event, keeps no time and reads 0 after setTime(5). Kinds 8 to 13
        // take a time but no target.
        EXPECT_EQ(event.getTime(), number == 0 ? 0 : 5);
        EXPECT_EQ(event.getEventTarget(), number >= 1 && number <= 7 ? &target : nullptr);
        ++number;
    }
}

TEST(MidiEvent, TakesItsLengthFromItsStatus) {
    // The last case shows that the length is chosen from the full status: 0x1F8 gives 3, while
    // 0xF8 gives 1.
    const std::pair<int, size_t> cases[] = {{0x90, 3}, {0xC5, 2}, {0xDF, 2}, {0xE0, 3}, {0xF0, 3},
                                            {0xF1, 2}, {0xF2, 3}, {0xF3, 2}, {0xF6, 1}, {0xF7, 3},
                                            {0xF8, 1}, {0xFF, 1}, {0x1F8, 3}};
    for (const auto& [status, length] : cases) {
        EXPECT_EQ(MidiEvent(0, 0, status, 0, 0).length, length) << status;
    }
    // Status and data keep their low byte: 0x190 becomes 0x90, 256 becomes 0 and -1 becomes 0xFF.
    EXPECT_THAT(MidiEvent(0, 0, 0x190, 256, -1).data, ElementsAre(0x90, 0, 0xFF));
}

TEST(EventList, AgreesWithAStableSortWhileEventsComeAndGo) {
    std::mt19937 random(1);
    MidiEventList list;
    std::vector<std::pair<double, int>> expected;
    for (int serial = 0; serial < 3000; ++serial) {
        const auto time = static_cast<double>(random() % 12);
        list.addEvent(MidiEvent(time, serial, 0x90, 0, 0));
        expected.emplace_back(time, serial);
        // Serials only grow, so sorting by time and then serial equals a stable sort by time.
        std::sort(expected.begin(), expected.end());

        if (random() % 8 == 0) {
            const size_t due = list.upperBound(static_cast<double>(random() % 13));
            list.dropFront(due);
            expected.erase(expected.begin(), expected.begin() + static_cast<long>(due));
        }
        std::vector<std::pair<double, int>> actual;
        for (const MidiEvent& event : list) actual.emplace_back(event.time, event.port);
        ASSERT_EQ(actual, expected);
    }
}

template <typename Queue>
class EventQueueTest : public testing::Test {};
using Queues = testing::Types<SingleProducerQueue<EventVariant>, MultiProducerQueue<EventVariant>>;
TYPED_TEST_SUITE(EventQueueTest, Queues, );

TYPED_TEST(EventQueueTest, GrowsKeepsOrderAndReleasesWhatIsLeft) {
    const auto state = std::make_shared<PatcherState>();
    std::unique_ptr<EventQueueBase<EventVariant>> queue = make_unique<TypeParam>();
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(queue->enqueue(TempoEvent{static_cast<double>(i)}));

    EventVariant event;
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(queue->dequeue(event) && event.getTime() == i);
    EXPECT_FALSE(queue->dequeue(event));
    // A failed dequeue leaves the caller's event as it was.
    EXPECT_EQ(event.getTime(), 1999);

    // Left in the queue on purpose: the count falls back to 1 only if the destructor destroys
    // undelivered events.
    queue->enqueue(PresetEvent{.state = state});
    queue.reset();
    EXPECT_EQ(state.use_count(), 1);
}

}  // namespace
}  // namespace KIVO
