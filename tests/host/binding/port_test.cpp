#include <cstring>

#include "binding_fixture.h"

namespace lumo::quon {
namespace {

using Port = BindingTest;
using standin::SentMessage;

struct ported : object<ported> {
    inlet<> left{*this, "Left"};
    inlet<> middle{*this, std::string(300, 'm')};
    inlet<> right{*this, "Right"};
    outlet<> signal{*this, "Sound", "signal"};
    outlet<> plain{*this, "Messages"};
    outlet<thread_check::main> from_main{*this, ""};
    outlet<thread_check::scheduler> from_scheduler{*this, ""};
};

TEST_F(Port, ReachesTheHostInTheOrderOfDeclaration) {
    const standin::Box box = make<ported>();
    EXPECT_THAT(box.outlets(), ElementsAre("signal", "", "", ""));
    // The leftmost inlet needs no proxy; the other two get theirs from right to left.
    EXPECT_THAT(standin::proxyInlets(box.object()), ElementsAre(2, 1));
}

TEST_F(Port, AssistStaysWithinItsListAndItsBuffer) {
    const standin::Box box = make<ported>();
    const auto assist = [&](long kind, long index) {
        std::vector<char> text(velm::assist_text_size, '!');
        // A known text shows whether the call wrote anything, since an index outside the list must
        // leave the buffer alone.
        std::strcpy(text.data(), "untouched");
        call(box, "assist", nullptr, kind, index, text.data());
        return std::string(text.data());
    };
    EXPECT_EQ(assist(velm::assist_inlet, 2), "Right");
    EXPECT_EQ(assist(velm::assist_outlet, 1), "Messages");
    // The 300 characters are cut to 255, which leaves room for the terminating null.
    EXPECT_EQ(assist(velm::assist_inlet, 1), std::string(255, 'm'));
    EXPECT_EQ(assist(velm::assist_inlet, 3), "untouched");
    EXPECT_EQ(assist(velm::assist_outlet, -1), "untouched");
}

TEST_F(Port, AnOutletSendsAListOrAMessageByItsFirstAtom) {
    standin::Box box = make<ported>();
    // Five lists give four messages, because the empty one sends nothing. A leading number makes a
    // "list" with all its atoms. A leading symbol becomes the message's name and leaves the atoms,
    // so {"foo", 1, 2} arrives as "foo" with {1, 2}.
    for (const atoms& list : {atoms{1.5, "foo"}, atoms{7}, atoms{}, atoms{"foo"}, atoms{"foo", 1, 2}}) {
        inside<ported>(box).plain.send(list);
    }
    EXPECT_THAT(box.takeSent(), ElementsAre(SentMessage{1, "list", {1.5, "foo"}}, SentMessage{1, "list", {7}},
                                            SentMessage{1, "foo", {}}, SentMessage{1, "foo", {1, 2}}));
}

TEST_F(Port, AnOutletRefusesAListThatTheHostCannotCount) {
    standin::Box box = make<ported>();
    const std::vector<int> zeros(32767);
    atoms list(zeros.begin(), zeros.end());
    inside<ported>(box).plain.send(list);
    EXPECT_EQ(box.takeSent().at(0).atoms.size(), zeros.size());

    // This makes 32768 atoms, one more than a signed 16-bit count can hold. The list is then
    // dropped whole, not shortened.
    list.push_back(0);
    inside<ported>(box).plain.send(list);
    EXPECT_THAT(box.takeSent(), IsEmpty());
    EXPECT_THAT(console_errors(), ElementsAre(testing::HasSubstr("32767")));
}

TEST_F(Port, ACheckedOutletKeepsWhatIsSentFromAnotherThread) {
    standin::Box box = make<ported>();
    ported& self = inside<ported>(box);
    host.onAudio([&] {
        self.from_main.send({1});
        self.from_main.send({2});
        self.plain.send({3});
    });
    // `plain` has no thread check, so 3 overtakes 1 and 2, which wait for the main thread and keep
    // their order.
    EXPECT_THAT(box.takeSent(), ElementsAre(SentMessage{1, "list", {3}}));
    host.runPending();
    EXPECT_THAT(box.takeSent(), ElementsAre(SentMessage{2, "list", {1}}, SentMessage{2, "list", {2}}));

    // The test body runs as the main thread, so this time the scheduler's outlet has to wait.
    self.from_scheduler.send({4});
    EXPECT_THAT(box.takeSent(), IsEmpty());
    host.runPending();
    EXPECT_THAT(box.takeSent(), ElementsAre(SentMessage{3, "list", {4}}));
}

}  // namespace
}  // namespace lumo::quon
